/*
 * Takes songs as text through parsing, arranging and rendering to a stereo loop, then through
 * mastering and MP3 encoding, and measures the results. The loop's join is judged by the helpers
 * in namespace seam, not by stored audio. Tests that render the chord need the SoundFont at
 * SOUNDFONT on the machine, while the encoder and mastering tests make their own sines or silence
 * and need none.
 */
#include "Mastering.h"
#include "Mp3Decode.h"
#include "Mp3Writer.h"
#include "Renderer.h"
#include "SeamCheck.h"
#include "Sequencer.h"
#include "Song.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

const char* SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// A piano chord struck on the last sixteenth of a one-bar loop: it must
// still be ringing when the loop starts again.
const char* LAST_STEP_CHORD = "tempo 120\n"
                              "part keys comp program 0 center 60 gate 1\n"
                              "section a 1\n"
                              "  chords C\n"
                              "  keys ...............x\n"
                              "end\n"
                              "song a\n";

StereoBuffer render(const char* text)
{
    Song song = Song::parse(text, "test.song");
    return Renderer::renderLoop(song, Sequencer::arrange(song), SOUNDFONT);
}

TEST(RendererTest, EndOfTheLoopRingsOnIntoItsStart)
{
    StereoBuffer loop = render(LAST_STEP_CHORD);
    // A tail appended after the last bar would make the buffer longer than loopFrames(), so the
    // ring has to be mixed into the start.
    ASSERT_EQ(static_cast<long>(loop.left.size()), Song::parse(LAST_STEP_CHORD, "t").loopFrames());
    // The chord rings under the first 50 ms rather than starting from silence...
    EXPECT_GT(seam::rms(loop.left, 0, 2205), 0.002);
    // ...and meets the end of the loop without a step.
    EXPECT_LT(seam::jumpRatio(loop.left), 4.0);
    EXPECT_LT(seam::jumpRatio(loop.right), 4.0);
}

TEST(RendererTest, RenderingAndEncodingGiveTheSameBytesEachTime)
{
    // Each buffer is rendered from the text again, so state left over from the first render would
    // show as differing bytes.
    StereoBuffer a = render(LAST_STEP_CHORD);
    StereoBuffer b = render(LAST_STEP_CHORD);
    Mastering::apply(a);
    Mastering::apply(b);
    EXPECT_EQ(Mp3Writer::encode(a), Mp3Writer::encode(b));
}

TEST(RendererTest, MissingSoundFontIsReported)
{
    Song song = Song::parse(LAST_STEP_CHORD, "test.song");
    EXPECT_THROW(Renderer::renderLoop(song, Sequencer::arrange(song), "/nonexistent/none.sf2"), std::runtime_error);
}

TEST(Mp3WriterTest, GaplessDecodeGivesBackExactlyTheEncodedFrames)
{
    // A rising sweep, so a shift by the encoder delay would show.
    StereoBuffer in;
    // The odd 123 frames leave the length off the MP3 frame grid of 1152: 44223 = 38 * 1152 + 447,
    // so padding must be trimmed too.
    const int n = 44100 + 123;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double f = 200 + 1800.0 * i / n;
        phase += 2 * std::numbers::pi * f / 44100;
        in.left.push_back(static_cast<float>(0.5 * std::sin(phase)));
        in.right.push_back(static_cast<float>(0.5 * std::cos(phase)));
    }
    TempDir dir("sound");
    // With an empty folder the path would be just sweep.mp3 in the current directory.
    ASSERT_FALSE(dir.path().empty());
    const auto path = std::filesystem::path(dir.path()) / "sweep.mp3";
    Mp3Writer::write(path.string(), in);
    DecodedMp3 out = decodeMp3(path.string());
    EXPECT_EQ(out.rate, 44100);
    EXPECT_EQ(out.channels, 2);
    ASSERT_EQ(out.left.size(), in.left.size());
    double err = 0;
    for (int i = 2000; i < n - 2000; ++i)
        err = std::max(err, static_cast<double>(std::fabs(out.left[i] - in.left[i])));
    // Near the end the sweep is at about 1900 Hz, where a slip of one frame already gives an error
    // of about 0.14.
    EXPECT_LT(err, 0.05);
}

TEST(Mp3WriterTest, UnwritablePathIsReported)
{
    StereoBuffer in;
    in.left.assign(1000, 0.0f);
    in.right.assign(1000, 0.0f);
    EXPECT_THROW(Mp3Writer::write("/nonexistent/dir/x.mp3", in), std::runtime_error);
}

TEST(MasteringTest, LoudInputIsLimitedBelowFullScaleAndQuietInputRaised)
{
    struct Case {
        float amplitude;
    } cases[] = {{3.0f}, {0.01f}};
    for (const Case& c : cases) {
        StereoBuffer b;
        for (int i = 0; i < 4410; ++i) {
            // At index 30 this is sin(1.5), about 0.997 of the amplitude, so the sign checks below
            // read a value near the crest.
            float v = c.amplitude * static_cast<float>(std::sin(i * 0.05));
            b.left.push_back(v);
            b.right.push_back(-v);
        }
        Mastering::apply(b);
        float peak = 0;
        for (float v : b.left)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.95f) << c.amplitude;
        EXPECT_GT(peak, 0.1f) << c.amplitude;
        EXPECT_GT(b.left[30], 0.0f) << c.amplitude; // polarity kept
        EXPECT_LT(b.right[30], 0.0f) << c.amplitude;
    }
}

} // namespace
