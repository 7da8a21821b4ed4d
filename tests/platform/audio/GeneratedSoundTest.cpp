/*
 * Drives generated sounds through a Mixer without a device, so the test decides when blocks are
 * requested and when they are consumed. A pump calls the sampleData slot, which writes frames into
 * a block; render then takes the queued frames as interleaved stereo. A block that is too short
 * marks the end of the sound, and a later pump reports it. The tests therefore alternate the two
 * calls.
 */
#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"

using namespace plat;

namespace {

// Answers each request with `sizes[i]` frames numbered on from the last one, and records
// the positions it was asked for.
struct Generator {
    std::vector<size_t> sizes;
    bool repeatLast = true;
    std::vector<double> positions;
    bool insidePump = false;
    bool calledOutsidePump = false;
    size_t next = 0;
    Connection conn;

    // The slot captures this, so the generator must not be copied or moved once attached;
    // destroying it drops the scoped connection.
    void attach(Sound& s) {
        conn = s.sampleData.scoped([this](SampleBlock& b) {
            if (!insidePump) calledOutsidePump = true;
            positions.push_back(b.position());
            size_t i = positions.size() - 1;
            size_t n = i < sizes.size() ? sizes[i] : (repeatLast ? sizes.back() : 0);
            // The left sample runs from 0.0001 to 1 and wraps after 10000 frames. It is never
            // zero, so tests can tell a written frame from silence and spot a lost or repeated
            // one.
            for (size_t k = 0; k < n; ++k, ++next) b.writeFrame(float(next % 10000 + 1) / 10000.0f, 0.5f);
        });
    }
};

void pump(Mixer& m, Generator& g) {
    g.insidePump = true;
    m.pump();
    g.insidePump = false;
}

std::vector<float> render(Mixer& m, size_t frames) {
    std::vector<float> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

} // namespace

TEST(GeneratedSoundTest, BlocksAreRequestedOnTheMainThreadAndMixedInOrder) {
    Mixer m;
    auto s = Sound::generated();
    Generator g;
    g.sizes = {2048, 4096, 8192, 3000};
    g.attach(*s);
    auto ch = m.play(s);
    ASSERT_TRUE(ch);
    std::vector<float> all;
    // A frame loop at 30 frames a second: pump, then the device takes a frame's worth.
    for (int frame = 0; frame < 60; ++frame) {
        // 1470 frames are 44100 / 30. Sixty rounds consume 88200 frames, far beyond the 17336 in
        // the four listed sizes, so the last size keeps repeating.
        pump(m, g);
        auto out = render(m, 1470);
        all.insert(all.end(), out.begin(), out.end());
    }
    EXPECT_FALSE(g.calledOutsidePump);
    ASSERT_GE(g.positions.size(), 4u);
    EXPECT_EQ(g.positions[0], 0);
    EXPECT_EQ(g.positions[1], 2048);
    EXPECT_EQ(g.positions[2], 2048 + 4096);
    EXPECT_EQ(g.positions[3], 2048 + 4096 + 8192);
    // The first pump already queued the lead, so no frame after the first is ever missing.
    for (size_t i = 0; i < all.size() / 2; ++i)
        ASSERT_FLOAT_EQ(all[2 * i], float(i % 10000 + 1) / 10000.0f) << "frame " << i;
    EXPECT_TRUE(ch->playing());
}

TEST(GeneratedSoundTest, AShortBlockIsPlayedAndThenTheSoundEnds) {
    struct Case {
        const char* name;
        std::vector<size_t> sizes;
        size_t frames;
    } cases[] = {
        {"short third block", {2048, 2048, 100}, 4196},
        {"nothing written", {0}, 0},
        {"2047 frames", {2047}, 2047},
        {"more than a block allows", {20000, 0}, SampleBlock::kMaxFrames},
    };
    // Fewer than 2048 frames make a block the last one: 2048 + 2048 + 100 gives 4196 audible
    // frames. Writes beyond kMaxFrames are dropped, so the 20000-frame request counts only up to
    // that limit.
    for (const auto& c : cases) {
        Mixer m;
        auto s = Sound::generated();
        Generator g;
        g.sizes = c.sizes;
        g.repeatLast = false;
        g.attach(*s);
        auto ch = m.play(s);
        int ends = 0;
        // Connected before the first pump, so the end is also counted when nothing is written.
        auto conn = ch->ended.scoped([&] { ++ends; });
        size_t sounding = 0;
        for (int frame = 0; frame < 20; ++frame) {
            pump(m, g);
            auto out = render(m, 1024);
            for (size_t i = 0; i < 1024; ++i) sounding += out[2 * i] != 0;
        }
        EXPECT_EQ(sounding, c.frames) << c.name;
        EXPECT_EQ(ends, 1) << c.name;
        EXPECT_FALSE(ch->playing()) << c.name;
    }
}

TEST(GeneratedSoundTest, NoSlotOrAGoneOwnerEndsTheSound) {
    Mixer m;
    auto s = Sound::generated();
    {
        Generator g;
        g.sizes = {2048};
        g.attach(*s);
    } // the generator and its connection are gone before the first request
    auto ch = m.play(s);
    m.pump();
    render(m, 1024);
    m.pump();
    EXPECT_TRUE(ch->finished());
}

TEST(GeneratedSoundTest, SlotMayStopItsChannelOrDropTheSound) {
    Mixer m;
    auto s = Sound::generated();
    ChannelPtr ch;
    // ch is still null until play returns, so this slot relies on being called from pump. Inside
    // it the channel stops, the test's reference to the sound goes and pump is re-entered; the
    // frames just written must stay silent.
    auto conn = s->sampleData.scoped([&](SampleBlock& b) {
        for (int i = 0; i < 2048; ++i) b.writeFrame(0.1f, 0.1f);
        ch->stop();
        s.reset();
        m.pump();
    });
    ch = m.play(s);
    m.pump();
    auto out = render(m, 2048);
    EXPECT_EQ(out[0], 0.0f);
    m.pump();
    EXPECT_EQ(m.playingCount(), 0u);
}

TEST(GeneratedSoundTest, VolumeSetBeforeTheFirstBlockIsHeardAtOnce) {
    Mixer m;
    auto s = Sound::generated();
    auto conn = s->sampleData.scoped([](SampleBlock& b) {
        for (int i = 0; i < 2048; ++i) b.writeFrame(1, 1);
    });
    auto ch = m.play(s, 0, 0, 1, 0);
    // Set between play and the first pump, the volume must apply from frame 0: a full-scale sample
    // comes out as 0.25, with no fade from 1.
    ch->setTransform(0.25f, 0);
    m.pump();
    auto out = render(m, 16);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}
