/*
 * Drives a Mixer by hand in memory and checks the samples it gives back. The sounds hold one
 * constant level, so an output sample shows the applied gain and the number of non-zero frames
 * shows how long something played. Calls to render move playback forward, while pump delivers the
 * end events, so the tests choose exactly how many frames pass between the two. Apart from gains,
 * the cases cover repeats, stopping, the channel limit, clipping and what happens when handles,
 * sounds or the mixer itself go away early.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSignals.h"
#include "platform/audio/Mixer.h"

using namespace plat;
using namespace audiotest;

namespace {

// A sound whose every frame is (value, value), so output levels read as gains.
SoundPtr level(size_t frames, float value = 0.5f) { return Sound::fromFrames(std::vector<float>(frames * 2, value)); }

// The buffer is interleaved, so it holds two floats per frame. Successive calls on one mixer carry
// on where the last one ended.
std::vector<float> render(Mixer& m, size_t frames) {
    std::vector<float> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

// A frame counts when either side is non-zero, so a sound panned fully to one side would still be
// counted. Silent source frames would not, which is why the sounds here have a non-zero level.
size_t soundingFrames(const std::vector<float>& out) {
    size_t n = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0 || out[i + 1] != 0) ++n;
    return n;
}

// The slot keeps a pointer to this counter, so a counter must stay at the same address once watch
// has been called. Watching a second channel replaces the first connection.
struct EndCounter {
    int count = 0;
    Connection conn;
    void watch(const ChannelPtr& ch) {
        conn = ch->ended.scoped([this] { ++count; });
    }
};

} // namespace

TEST(MixerTest, VolumePanAndGlobalVolumeGiveTheBalanceLawGains) {
    // Pan only turns down the side it moves away from: volume 0.8 at pan 0.5 gives 0.8 * 0.5 = 0.4
    // on the left and the full 0.8 on the right. The two pans multiply, so pan 0.5 with global pan
    // 0.5 and global volume 0.5 gives 0.5 * 0.5 * 0.5 = 0.125 on the left. NaN becomes silence as
    // a volume and centre as a pan.
    struct Case {
        float volume, pan, global, left, right, globalPan = 0;
    } cases[] = {
        {1, 0, 1, 1, 1},          {0.5f, 0, 1, 0.5f, 0.5f},   {1, -1, 1, 1, 0},
        {1, 1, 1, 0, 1},          {0.8f, 0.5f, 1, 0.4f, 0.8f}, {0.5f, -0.25f, 1, 0.5f, 0.375f},
        {1, 0, 0.5f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f, 0.2f, 0.4f}, {1, 0, 0, 0, 0},
        // Out of range and NaN are clamped, not passed on.
        {2, 0, 1, 1, 1},          {-1, 0, 1, 0, 0},             {1, 3, 1, 0, 1},
        {NAN, 0, 1, 0, 0},        {1, NAN, 1, 1, 1},
        // The global pan works on top of the channel's.
        {1, 0, 1, 1, 0.5f, -0.5f}, {1, 0.5f, 0.5f, 0.125f, 0.5f, 0.5f}, {1, -1, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Mixer m;
        // The global values are set before play, so the gains must be right from frame 0, with no
        // glide from the defaults.
        m.setGlobalVolume(c.global);
        m.setGlobalPan(c.globalPan);
        ASSERT_TRUE(m.play(level(2000), 0, 0, c.volume, c.pan));
        auto out = render(m, 1000);
        for (size_t i = 0; i < 1000; ++i) {
            ASSERT_FLOAT_EQ(out[2 * i], 0.5f * c.left) << c.volume << " " << c.pan << " " << c.global;
            ASSERT_FLOAT_EQ(out[2 * i + 1], 0.5f * c.right) << c.volume << " " << c.pan << " " << c.global;
        }
    }
}

TEST(MixerTest, ChangesWhilePlayingGlideWithoutAJump) {
    struct Case {
        const char* name;
        void (*change)(Mixer&, Channel&);
        float left, right;
    } cases[] = {
        {"volume", [](Mixer&, Channel& c) { c.setVolume(0.2f); }, 0.2f, 0.2f},
        {"pan", [](Mixer&, Channel& c) { c.setPan(1); }, 0, 1},
        {"global", [](Mixer& m, Channel&) { m.setGlobalVolume(0.2f); }, 0.2f, 0.2f},
    };
    for (const auto& c : cases) {
        Mixer m;
        auto ch = m.play(level(20000, 1.0f));
        ASSERT_TRUE(ch);
        // Plays 1000 frames at full gain first, so that the change below falls in the middle of
        // the sound.
        render(m, 1000);
        c.change(m, *ch);
        auto out = render(m, 1000);
        // One ramp step, not the whole change, on the first frame after it.
        EXPECT_GT(out[0], 0.9f) << c.name;
        EXPECT_LT(out[0], 1.0f) << c.name;
        // The left side goes down in all three cases, so no frame of the ramp may be louder than
        // the one before. From kRampFrames on, the target must be reached exactly.
        for (size_t i = 1; i < Mixer::kRampFrames; ++i) ASSERT_LE(out[2 * i], out[2 * i - 2]) << c.name;
        for (size_t i = Mixer::kRampFrames; i < 1000; ++i) {
            ASSERT_FLOAT_EQ(out[2 * i], c.left) << c.name << " frame " << i;
            ASSERT_FLOAT_EQ(out[2 * i + 1], c.right) << c.name << " frame " << i;
        }
    }
}

TEST(MixerTest, RepeatsPlayTheSoundThatManyTimesInAll) {
    struct Case {
        // The count is the total number of plays, not the number of extra ones: 0, 1 and -4 all
        // play the sound once.
        int loops;
        // At 44100 Hz, 10 ms is 441 frames, so two plays from there give 2 * 559 = 1118 frames. A
        // start of 1000 ms lies far past this 1000-frame sound, yet play still returns a channel
        // and its end event still comes.
        double startMs;
        size_t frames;
    } cases[] = {
        {0, 0, 1000},  {1, 0, 1000},      {2, 0, 2000}, {3, 0, 3000}, {-4, 0, 1000},
        {2, 10, 2 * (1000 - 441)}, // each repeat goes back to the start position
        {3, 1000, 0},  // starting past the end plays nothing
    };
    for (const auto& c : cases) {
        Mixer m;
        auto ch = m.play(level(1000), c.startMs, c.loops);
        ASSERT_TRUE(ch);
        EndCounter ends;
        ends.watch(ch);
        auto out = render(m, 5000);
        EXPECT_EQ(soundingFrames(out), c.frames) << c.loops << " " << c.startMs;
        for (size_t i = 0; i < c.frames; ++i) ASSERT_NE(out[2 * i], 0) << "gap at frame " << i;
        EXPECT_EQ(ends.count, 0) << "end events arrive only in pump";
        // The second pump shows that the event is not sent again.
        m.pump();
        m.pump();
        EXPECT_EQ(ends.count, 1) << c.loops << " " << c.startMs;
    }
}

TEST(MixerTest, EndEventWaitsForTheLastRepeat) {
    Mixer m;
    auto ch = m.play(level(1000), 0, 3);
    EndCounter ends;
    ends.watch(ch);
    // Three plays of 1000 frames, less one: the channel must still count as playing with a single
    // frame left.
    render(m, 2999);
    m.pump();
    EXPECT_EQ(ends.count, 0);
    EXPECT_TRUE(ch->playing());
    render(m, 1);
    m.pump();
    EXPECT_EQ(ends.count, 1);
    EXPECT_TRUE(ch->finished());
}

TEST(MixerTest, StoppedChannelsFallSilentAndSendNoEndEvent) {
    for (bool all : {false, true}) {
        Mixer m;
        auto a = m.play(level(3000));
        auto b = m.play(level(3000));
        EndCounter endA, endB;
        endA.watch(a);
        endB.watch(b);
        render(m, 500);
        if (all)
            m.stopAll();
        else
            a->stop();
        auto out = render(m, 5000);
        // Both sounds have 2500 of their 3000 frames left after the first render. Stopping only
        // the first leaves those of the second, which then runs out and sends its own end event.
        EXPECT_EQ(soundingFrames(out), all ? 0u : 2500u);
        m.pump();
        EXPECT_EQ(endA.count, 0);
        EXPECT_EQ(endB.count, all ? 0 : 1);
        EXPECT_EQ(m.playingCount(), 0u);
    }
}

TEST(MixerTest, ChannelsAreLimitedAndFreedWhenTheyEnd) {
    Mixer m;
    std::vector<ChannelPtr> chans;
    for (size_t i = 0; i < Mixer::kMaxChannels; ++i) chans.push_back(m.play(level(100, 0.01f)));
    for (auto& c : chans) ASSERT_TRUE(c);
    EXPECT_FALSE(m.play(level(100)));
    // A stop must free the place at once, with no render or pump in between. Exactly one place
    // comes free, so the second play after it is refused.
    chans[5]->stop();
    EXPECT_TRUE(m.play(level(100)));
    EXPECT_FALSE(m.play(level(100)));
    render(m, 200);
    m.pump();
    EXPECT_EQ(m.playingCount(), 0u);
    EXPECT_TRUE(m.play(level(100)));
}

TEST(MixerTest, DroppedHandlesAndSoundsKeepPlayingToTheEnd) {
    Mixer m;
    {
        SoundPtr s = level(1000, 0.25f);
        // The returned handle is dropped here and the sound one line later, so the mixer alone
        // must keep both alive. Of 2 * 1000 frames, 1500 remain after the first 500, and the pump
        // between the renders must not remove the channel.
        m.play(s, 0, 2);
    }
    render(m, 500);
    m.pump();
    auto out = render(m, 3000);
    EXPECT_EQ(soundingFrames(out), 1500u);
    m.pump();
    EXPECT_EQ(m.playingCount(), 0u);
}

TEST(MixerTest, ChannelOutlivesItsMixer) {
    ChannelPtr ch;
    {
        Mixer m;
        ch = m.play(level(1000));
        render(m, 441);
    }
    // These calls reach a channel whose mixer is already destroyed. The position stays at the 441
    // rendered frames, which are 10 ms.
    ch->setTransform(0.3f, -0.2f);
    ch->stop();
    EXPECT_DOUBLE_EQ(ch->positionMs(), 10.0);
    EXPECT_FALSE(ch->playing());
}

TEST(MixerTest, EndSlotMayStartAndStopSoundsAndDropItsChannel) {
    Mixer m;
    ChannelPtr first = m.play(level(100));
    ChannelPtr second;
    // The slot re-enters the mixer from inside pump: it starts a sound, drops the channel that is
    // sending the signal and pumps again. The new sound must then play in full, at 0.5 * 0.5 =
    // 0.25.
    auto conn = first->ended.scoped([&] {
        second = m.play(level(100), 0, 0, 0.5f);
        first.reset(); // the slot's own channel goes away while its signal runs
        m.pump();
    });
    render(m, 200);
    m.pump();
    ASSERT_TRUE(second);
    auto out = render(m, 200);
    EXPECT_EQ(soundingFrames(out), 100u);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(MixerTest, LoudMixesAreClipped) {
    Mixer m;
    m.play(level(100, 0.8f));
    m.play(level(100, 0.8f));
    // These 100 floats are only 50 frames. There the sum is 0.8 + 0.8 - 3 = -1.4, clipped to -1;
    // after them it is 1.6, clipped to 1. The loop below counts samples, so its limit of 100 is
    // the end of frame 49.
    m.play(Sound::fromFrames(std::vector<float>(100, -3.0f)));
    auto out = render(m, 100);
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(out[i], i < 100 ? -1.0f : 1.0f) << i;
}
