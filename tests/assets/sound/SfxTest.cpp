/*
 * Checks the synthesised sound effects against a table of lengths and loop flags, and checks the
 * WAV code by encoding and decoding. The effect tests share one list of sounds, made once for the
 * suite and only read by them, and find their entries by name. Loops are judged by how end and
 * start join, one-shots by silence at both ends. The WAV tests build small sounds of their own and
 * need no list.
 */
#include "SeamCheck.h"
#include "SfxLibrary.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

struct Expect {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

// Lengths the hub relies on: the engine and dust loops are short repeating
// samples, the one-shots end by themselves.
const Expect EXPECTED[] = {
    {"sfxEngineLow", 0.1, 1.0, true},  {"sfxDustScratch", 0.3, 2.0, true}, {"sfxDustPoff", 0.1, 0.8, false},
    {"sfxExplosion", 0.8, 3.0, false}, {"sfxBlip2", 0.05, 0.4, false},     {"sfxBlip1", 0.1, 0.8, false},
};

// Reads both channels up to frames(), so they must be equally long; the test that calls it asserts
// that first.
float peakOf(const Sound& s)
{
    float p = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        p = std::max({p, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return p;
}

// The reference points into the list passed in and lasts only as long as it. A missing name
// throws, which fails the test with that name in the message.
const Sound& byName(const std::vector<Sound>& all, const std::string& name)
{
    for (const Sound& s : all)
        if (s.name == name)
            return s;
    throw std::runtime_error("no sound " + name);
}

class SfxTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the list is static to be synthesised
    // once.
    static void SetUpTestSuite() { sounds = new std::vector<Sound>(SfxLibrary::all()); }
    static void TearDownTestSuite()
    {
        delete sounds;
        sounds = nullptr;
    }
    static std::vector<Sound>* sounds;
};
std::vector<Sound>* SfxTest::sounds = nullptr;

TEST_F(SfxTest, EachEffectHasItsLengthLevelAndJoin)
{
    // The six expected names differ and each must be found, so an equal count leaves no room for
    // an extra sound.
    ASSERT_EQ(sounds->size(), std::size(EXPECTED));
    for (const Expect& e : EXPECTED) {
        SCOPED_TRACE(e.name);
        const Sound& s = byName(*sounds, e.name);
        ASSERT_EQ(s.left.size(), s.right.size());
        EXPECT_EQ(s.loop, e.loop);
        EXPECT_GE(s.seconds(), e.minSeconds);
        EXPECT_LE(s.seconds(), e.maxSeconds);
        // Clearly audible, never clipped.
        EXPECT_GT(peakOf(s), 0.3f);
        EXPECT_LE(peakOf(s), 1.0f);
        // At 44,100 frames a second the remainder test passes only multiples of 441 frames, which
        // is 10 ms: 22050 passes, 22051 does not.
        if (e.loop) {
            // The engine generator takes length-in-ms / 1000 x 44,100 frames: a loop
            // of whole milliseconds loses no frame to rounding.
            EXPECT_EQ(s.frames() * 1000 % Sound::SAMPLE_RATE, 0u);
            EXPECT_LT(seam::jumpRatio(s.left), 4.0);
            EXPECT_LT(seam::jumpRatio(s.right), 4.0);
            // No swell or drop where the end meets the start (20 ms either side).
            size_t w = 882;
            double head = seam::rms(s.left, 0, w), tail = seam::rms(s.left, s.frames() - w, w);
            EXPECT_LT(std::max(head, tail) / std::min(head, tail), 2.0);
        } else {
            // One-shots start and stop at silence, so they never click.
            for (const auto* ch : {&s.left, &s.right}) {
                EXPECT_LT(std::fabs(ch->front()), 0.01f);
                EXPECT_LT(std::fabs(ch->back()), 0.01f);
            }
        }
    }
}

TEST_F(SfxTest, GoBlipIsHigherAndLongerThanReadyBlip)
{
    const Sound& ready = byName(*sounds, "sfxBlip2");
    const Sound& go = byName(*sounds, "sfxBlip1");
    // Crossings are counted per second, so the longer sound gains nothing by its length.
    EXPECT_GT(seam::crossingsPerSecond(go.left, Sound::SAMPLE_RATE),
              1.5 * seam::crossingsPerSecond(ready.left, Sound::SAMPLE_RATE));
    EXPECT_GT(go.seconds(), ready.seconds());
}

TEST_F(SfxTest, SynthesisIsRepeatable)
{
    // This second synthesis is compared with the shared list, entry by entry in the same order.
    std::vector<Sound> again = SfxLibrary::all();
    ASSERT_EQ(again.size(), sounds->size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(WavFile::encode(again[i]), WavFile::encode((*sounds)[i])) << again[i].name;
}

TEST(WavFileTest, RoundTripKeepsFramesWithinOneStep)
{
    Sound s;
    s.left = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f};
    s.right = {0.25f, -0.25f, 0.0f, 0.1f, -0.1f, -2.0f};
    Sound back = WavFile::decode(WavFile::encode(s));
    ASSERT_EQ(back.frames(), s.frames());
    for (size_t i = 0; i < s.frames(); ++i) {
        // Out-of-range input is clamped, not wrapped round.
        EXPECT_NEAR(back.left[i], std::clamp(s.left[i], -1.0f, 1.0f), 1.0 / 32767);
        EXPECT_NEAR(back.right[i], std::clamp(s.right[i], -1.0f, 1.0f), 1.0 / 32767);
    }
}

TEST(WavFileTest, RejectsWhatItCannotRead)
{
    Sound s;
    s.left = {0.1f, 0.2f};
    s.right = {0.1f, 0.2f};
    const std::string good = WavFile::encode(s);
    std::string mono = good;
    mono[22] = 1; // channel count
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 bytes end just before the
    // data chunk.
    std::string noData = good.substr(0, 36);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "JUNKxxxxWAVEfmt "},
        {"truncated data", good.substr(0, good.size() - 3)},
        {"mono", mono},
        {"no data chunk", noData},
    };
    for (const Case& c : cases)
        EXPECT_THROW(WavFile::decode(c.bytes), std::runtime_error) << c.what;
}

} // namespace
