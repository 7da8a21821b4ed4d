/*
 * Plays MP3 files as streams through a Mixer and compares the output with the same file decoded
 * whole. That decode is the reference instead of the sine, because MP3 changes the samples. The
 * tests cover mixing two streams while one fades, repeats, a file deleted before play and owners
 * that let go during playback. Here too render advances the position and pump delivers end events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TestSignals.h"
#include "platform/audio/Mixer.h"

using namespace plat;
using namespace audiotest;

namespace {

struct Track {
    std::string path;
    SoundPtr whole;  // the same file decoded up front, to compare against
    SoundPtr stream;
};

// Either sound may be null if decoding or opening failed, so callers assert on them before use.
// The name is also the file name, and reusing one overwrites the earlier file.
Track makeTrack(const std::string& name, std::vector<float> frames) {
    Track t;
    t.path = tempPath(name);
    auto bytes = mp3(frames, 44100);
    writeFile(t.path, bytes);
    t.whole = Sound::decode(bytes, nullptr);
    t.stream = Sound::openStream(t.path, nullptr);
    return t;
}

float at(const Track& t, size_t frame, int side) {
    const SampleFrames& s = *t.whole->samples();
    // Past the end the reference is silence, which is what the mixer is expected to give there.
    if (frame >= s.frames()) return 0.0f;
    float left = 0, right = 0;
    s.frame(frame, &left, &right);
    return side == 0 ? left : right;
}

} // namespace

// Two tracks play at once while the first fades out and is stopped, as on a change of music.
TEST(StreamTest, TwoTracksCrossFade) {
    auto a = makeTrack("a.mp3", sine(3 * 44100, 44100, 0.3f));
    auto bFrames = sine(3 * 44100, 44100, 0.3f);
    // Works on samples, so 100 frames at full level alternate with 100 inverted at half level.
    // Made from the same sine, the two tracks would otherwise be alike and a mix-up would not
    // show.
    for (size_t i = 0; i < bFrames.size(); ++i) bFrames[i] *= (i % 400 < 200) ? 1.0f : -0.5f;
    auto b = makeTrack("b.mp3", bFrames);
    ASSERT_TRUE(a.stream && b.stream && a.whole && b.whole);

    Mixer m;
    auto ca = m.play(a.stream, 0, 0, 1.0f, 0);
    std::vector<float> out(4096 * 2);
    m.render(out.data(), 4096);
    for (size_t i = 0; i < 4096; ++i) ASSERT_FLOAT_EQ(out[2 * i], at(a, i, 0));

    auto cb = m.play(b.stream, 0, 99999, 0.55f, 0);
    ASSERT_TRUE(cb);
    size_t posA = 4096, posB = 0;
    // The old track steps down to silence over a third of a second while the new one plays.
    for (int step = 1; step <= 10; ++step) {
        // Falls from 0.9 in the first step to 0 in the tenth.
        float va = 1.0f - step / 10.0f;
        ca->setTweenProperty("volume", va); // as a tween of the music's volume does
        // Ten steps of 1470 frames are 14700, a third of 44100. The check skips the first
        // kRampFrames of a step, where the gain still glides from the previous volume.
        m.render(out.data(), 1470);
        for (size_t i = Mixer::kRampFrames; i < 1470; ++i)
            for (int side = 0; side < 2; ++side)
                ASSERT_NEAR(out[2 * i + side], at(a, posA + i, side) * va + at(b, posB + i, side) * 0.55f, 1e-5)
                    << "step " << step << " frame " << i;
        // Both tracks advance by the rendered frames, even when one is nearly silent. Neither gets
        // near its end at 132300 frames, so the reference needs no wrap.
        posA += 1470;
        posB += 1470;
        m.pump();
    }
    double v = -1;
    EXPECT_TRUE(ca->getTweenProperty("volume", &v));
    EXPECT_EQ(v, 0.0);
    // An unknown property name is reported by the return value.
    EXPECT_FALSE(ca->getTweenProperty("alpha", &v));
    ca->stop();
    m.render(out.data(), 4096);
    // The first track was already at zero, so its stop must leave no trace from frame 0 on, and
    // the second must go on without a gap.
    for (size_t i = 0; i < 4096; ++i) ASSERT_NEAR(out[2 * i + 1], at(b, posB + i, 1) * 0.55f, 1e-6) << i;
    EXPECT_TRUE(cb->playing());
    EXPECT_NEAR(cb->positionMs(), double(posB + 4096) * 1000.0 / 44100, 1e-6);
}

TEST(StreamTest, RepeatsReplayTheFileAndEndOnce) {
    auto t = makeTrack("loop.mp3", sine(13000, 44100, 0.3f));
    ASSERT_TRUE(t.stream);
    struct Case {
        int loops;
        double startMs;
        size_t startFrame;
    } cases[] = {{1, 0, 0}, {3, 0, 0}, {2, 100, 4410}};
    for (const auto& c : cases) {
        // One pass runs from the start frame to the end. With 13000 frames and a start at 100 ms,
        // or 4410, that is 8590, and two passes give 17180.
        size_t len = t.whole->frameCount() - c.startFrame;
        size_t total = len * size_t(c.loops);
        Mixer m;
        auto ch = m.play(t.stream, c.startMs, c.loops);
        ASSERT_TRUE(ch);
        int ends = 0;
        auto conn = ch->ended.scoped([&] { ++ends; });
        std::vector<float> out((total + 5000) * 2);
        // Renders past the end in one call, so the repeats and the end all fall inside a single
        // buffer and the silence after it can be checked.
        m.render(out.data(), total + 5000);
        for (size_t i = 0; i < total; ++i)
            ASSERT_FLOAT_EQ(out[2 * i], at(t, c.startFrame + i % len, 0)) << c.loops << " frame " << i;
        for (size_t i = total; i < total + 5000; ++i) ASSERT_EQ(out[2 * i], 0.0f) << c.loops << " frame " << i;
        m.pump();
        m.pump();
        EXPECT_EQ(ends, 1);
    }
}

TEST(StreamTest, AFileThatWentAwayGivesNoChannel) {
    auto t = makeTrack("gone.mp3", sine(5000, 44100));
    ASSERT_TRUE(t.stream);
    // The stream was opened while the file existed. Starting it must fail with a null channel once
    // the file is gone.
    std::filesystem::remove(t.path);
    Mixer m;
    EXPECT_FALSE(m.play(t.stream));
}

TEST(StreamTest, DroppingAPlayingStreamIsSafe) {
    auto t = makeTrack("drop.mp3", sine(44100, 44100));
    Mixer m;
    {
        auto ch = m.play(t.stream, 0, 5);
        // From the end of this block neither the channel handle nor the stream pointer is held
        // here. The mixer must keep the stream alive by itself, and with five plays of a second
        // each it is far from finished after 2048 frames.
        t.stream.reset();
    }
    std::vector<float> out(2048 * 2);
    m.render(out.data(), 2048);
    m.serviceStreams();
    EXPECT_EQ(m.playingCount(), 1u);
    m.stopAll();
    m.pump();
    EXPECT_EQ(m.playingCount(), 0u);
}
