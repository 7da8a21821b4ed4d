/*
 * Plays a stream, a generated sound and a short clip at once through a real device thread. The
 * main thread pumps the mixer until the clip reports its end, which must arrive on that same
 * thread. The device is then destroyed and the mixer rendered by hand, showing that channels
 * outlive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestSignals.h"
#include "platform/audio/AudioDevice.h"

using namespace plat;
using namespace audiotest;

// SDL_AUDIODRIVER=dummy: a real device thread that throws the sound away.
TEST(AudioDeviceTest, PlaysThroughTheDummyDeviceAndEndsOnTheMainThread) {
    // The last argument, 0, keeps a driver already set in the environment; the call must precede
    // open.
    setenv("SDL_AUDIODRIVER", "dummy", 0); // also when run by hand, outside CTest
    auto mixer = std::make_shared<Mixer>();
    auto device = std::make_unique<AudioDevice>(mixer);
    std::string error;
    ASSERT_TRUE(device->open(&error)) << error;
    EXPECT_TRUE(device->isOpen());

    std::string path = tempPath("device.mp3");
    writeFile(path, mp3(sine(44100 * 4, 44100), 44100));
    auto music = mixer->play(Sound::openStream(path, nullptr), 0, 99999, 0.5f);
    ASSERT_TRUE(music);
    auto gen = Sound::generated();
    auto genConn = gen->sampleData.scoped([](SampleBlock& b) {
        for (int i = 0; i < 2048; ++i) b.writeFrame(0.1f, -0.1f);
    });
    auto engine = mixer->play(gen);
    // 2205 frames at 44100 Hz last 50 ms, so this clip ends long before the four seconds of music.
    auto blip = mixer->play(Sound::fromFrames(sine(2205, 44100)));
    ASSERT_TRUE(engine && blip);
    int ends = 0;
    auto mainThread = std::this_thread::get_id();
    bool endOnMain = false;
    auto conn = blip->ended.scoped([&] {
        ++ends;
        endOnMain = std::this_thread::get_id() == mainThread;
    });

    // The deadline turns a missing end signal into a failed check instead of an endless loop.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ends == 0 && std::chrono::steady_clock::now() < until) {
        mixer->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(endOnMain);
    EXPECT_GT(mixer->framesRendered(), 2205u);
    EXPECT_TRUE(music->playing());
    EXPECT_TRUE(engine->playing());

    // Closing with channels still playing; they can be rendered without a device afterwards.
    device.reset();
    std::vector<float> out(1024 * 2);
    mixer->render(out.data(), 1024);
    mixer->pump();
    EXPECT_TRUE(music->playing());
}
