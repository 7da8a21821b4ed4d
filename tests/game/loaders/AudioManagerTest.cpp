/*
 * Checks the manager that plays sounds by name: its channel limit, positional volume, streams, the
 * loading queue and delayed playback. Sounds are either handed over in memory, opened as a stream
 * through the fixture's opener, or loaded as WAV bytes from the mounted asset folder. Time passes
 * only when a test runs frames, and sounds advance only when it renders the mixer. Ends of sounds
 * take effect in the pump that follows, so render comes before pump.
 */
#include <gtest/gtest.h>

#include "LoaderFixture.h"
#include "platform/audio/Mixer.h"
#include "util/misc/AudioManager.h"

namespace {

plat::SoundPtr tone(size_t frames) { return plat::Sound::fromFrames(std::vector<float>(frames * 2, 0.5f)); }

// 16-bit PCM WAV bytes of `frames` stereo frames.
std::string wav(uint32_t frames) {
    // Writes the low byte first, as WAV needs on any machine.
    auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i)); };
    auto u16 = [](std::string& s, uint16_t v) { s += char(v); s += char(v >> 8); };
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 frames make 400 data bytes, a size field
    // of 436 and a file of 444 bytes.
    u32(w, 36 + frames * 4);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 2);
    u32(w, 44100);
    u32(w, 44100 * 4);
    u16(w, 4);
    u16(w, 16);
    w += "data";
    u32(w, frames * 4);
    w += std::string(frames * 4, '\x10');
    return w;
}

class AudioManagerTest : public LoaderFixture {
protected:
    // The opener knows one path only. The WAV files of the loading test are not among them, so
    // they must come through the asset folder.
    AudioManagerTest() {
        AudioManager::resetForTests();
        GameServices::setSoundOpener([](const std::string& path, bool, std::string* error) -> plat::SoundPtr {
            if (path == "assets/theme.mp3") return tone(1000);
            if (error) *error = "no such file";
            return nullptr;
        });
    }
    ~AudioManagerTest() override { AudioManager::resetForTests(); }
};

TEST_F(AudioManagerTest, ChannelLimit) {
    AudioManager::addSoundAsset("beep", tone(44100));
    // The limit is compared before the new sound is added, so 20 active sounds let one more in and
    // 21 is the real maximum.
    for (int i = 0; i < 20; ++i) ASSERT_NE(AudioManager::playSound("beep"), nullptr) << i;
    EXPECT_NE(AudioManager::playSound("beep"), nullptr); // with 20 active it plays
    EXPECT_EQ(AudioManager::activeCount(), 21);
    EXPECT_EQ(AudioManager::playSound("beep"), nullptr); // with 21 it does not
    EXPECT_EQ(AudioManager::playSound("unknown"), nullptr);
}

TEST_F(AudioManagerTest, PositionalVolumeAndSide) {
    struct Case {
        double x, z;
        bool plays;
        float volume, pan;
    };
    // The volumes fit 1 - distance / 500: 250 gives 0.5, 100 gives 0.8. At 475 the result is 0.05,
    // which is already too quiet to start a channel. Pan is fully left or fully right with nothing
    // between, and x = 0 counts as left.
    const Case cases[] = {
        {0, 0, true, 1.0f, -1.0f},   // at the listener
        {0, 250, true, 0.5f, -1.0f}, // straight ahead
        {-100, 0, true, 0.8f, -1.0f}, // to one side...
        {100, 0, true, 0.8f, 1.0f},   // ... and the other
        {0, 475, false, 0, 0},       // volume 0.05
        {0, 600, false, 0, 0},       // beyond the maximum
    };
    AudioManager::addSoundAsset("beep", tone(44100));
    AudioManager::setMicrophone([] { return AudioManager::ListenerPose{0, 0, 0, 0}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
        Point3D p;
        p.x = c.x;
        p.y = 0;
        p.z = c.z;
        plat::ChannelPtr ch = AudioManager::play3DSound("beep", nullptr, 0, p);
        ASSERT_EQ(ch != nullptr, c.plays);
        if (!ch) continue;
        EXPECT_NEAR(ch->volume(), c.volume, 1e-6);
        EXPECT_EQ(ch->pan(), c.pan);
    }
}

TEST_F(AudioManagerTest, StreamWhileDisabledStartsWhenEnabled) {
    AudioManager::enabled(false);
    EXPECT_EQ(mixer->globalVolume(), 0.0f);
    // Null here does not mean the request is lost: it is remembered under its name and started by
    // enabled(true).
    EXPECT_EQ(AudioManager::streamSound("music", "assets/theme.mp3"), nullptr);
    EXPECT_FALSE(AudioManager::isPlaying("music"));
    AudioManager::enabled(true);
    EXPECT_EQ(mixer->globalVolume(), 1.0f);
    EXPECT_TRUE(AudioManager::isPlaying("music"));
}

TEST_F(AudioManagerTest, EndedStreamStartsAgainUntracked) {
    AudioManager::streamSound("music", "assets/theme.mp3", 0, 0.7);
    std::vector<float> out(4096 * 2);
    // The stream has 1000 frames, so 4096 run past its end; the pump then handles the ending. The
    // restarted sound no longer belongs to the name "music", which is why the manager and the
    // mixer disagree below.
    mixer->render(out.data(), 4096); // past its end
    mixer->pump();
    EXPECT_FALSE(AudioManager::isPlaying("music"));
    EXPECT_EQ(mixer->playingCount(), 1u); // started again on its own
}

TEST_F(AudioManagerTest, LoadingChainStopsAtTheFirstFailure) {
    writeAsset("a.wav", wav(100));
    writeAsset("c.wav", wav(100));
    AudioManager::loadSound("a", "assets/a.wav");
    AudioManager::addSoundAsset("mem", tone(10));
    AudioManager::loadSound("b", "assets/missing.wav");
    // This file exists and is valid, so its absence later can only come from the chain stopping at
    // "b". "mem" was given directly and needs no loading, so it plays all the same.
    AudioManager::loadSound("c", "assets/c.wav");
    runFrames(10);
    EXPECT_FALSE(AudioManager::allLoaded());
    EXPECT_NE(AudioManager::playSound("a"), nullptr);
    EXPECT_NE(AudioManager::playSound("mem"), nullptr);
    EXPECT_EQ(AudioManager::playSound("c"), nullptr); // never loaded
}

TEST_F(AudioManagerTest, DelayedPlayAndCompletion) {
    AudioManager::addSoundAsset("beep", tone(100));
    int completes = 0;
    // The last argument is the delay in ms. No channel exists yet, hence null and a count of 0.
    // One frame reaches 33 ms, short of 50; the second reaches 66 and starts the sound.
    EXPECT_EQ(AudioManager::playSound("beep", [&] { ++completes; }, 0, 1, 0, 50), nullptr);
    EXPECT_EQ(AudioManager::activeCount(), 0);
    runFrames(2); // 66 ms
    EXPECT_EQ(AudioManager::activeCount(), 1);
    std::vector<float> out(1024 * 2);
    // 1024 frames outlast the 100 of the sound, but the completion is called by the pump and not
    // during rendering.
    mixer->render(out.data(), 1024);
    mixer->pump();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(AudioManager::activeCount(), 0);
}

} // namespace
