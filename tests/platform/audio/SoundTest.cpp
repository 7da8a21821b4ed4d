/*
 * Checks the way from file bytes to stereo frames at 44100 Hz: decoding WAV and MP3, resampling,
 * the compact 16-bit storage and copying out ranges. Input is synthesised by the TestSignals
 * helpers, so a decoded result can be compared with the signal that went in. Lossless cases are
 * compared sample by sample, while MP3 is held to its length, peak and average error. Bad bytes
 * and bad paths must give a null sound and a message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TestSignals.h"
#include "platform/audio/Resampler.h"
#include "platform/audio/SampleFrames.h"
#include "platform/audio/Sound.h"

using namespace plat;
using namespace audiotest;

namespace {

// Rounds up, so a partly filled last frame still counts: 1000 frames at 22050 Hz give 2000, and at
// 48000 Hz 918.75 becomes 919.
size_t expectedFrames(size_t frames, int rate) { return size_t(std::ceil(double(frames) * 44100.0 / rate)); }

// The vectors are interleaved and skip counts frames, hence skip * 2. Only the shorter length is
// compared, and it must be longer than the skipped part, since the subtraction is unsigned.
double rmsDifference(const std::vector<float>& a, const std::vector<float>& b, size_t skip = 0) {
    size_t n = std::min(a.size(), b.size());
    double sum = 0;
    for (size_t i = skip * 2; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / double(n - skip * 2));
}

} // namespace

// The name becomes part of the test's name, so it must be unique within the suite and use only
// letters, digits and underscores.
struct WavCase {
    const char* name;
    int rate;
    int channels;
    bool asFloat;
};

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, DecodesToStereoAt44100) {
    const WavCase& c = GetParam();
    const size_t frames = 1000;
    auto src = sine(frames, c.rate);
    std::string error;
    SoundPtr s = Sound::decode(wav(src, c.rate, c.channels, c.asFloat), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->kind(), Sound::Kind::Samples);
    ASSERT_EQ(s->frameCount(), expectedFrames(frames, c.rate));
    const std::vector<float> out = s->samples()->toFloats();
    // A mono file must come out with the same value on both sides, also after resampling.
    if (c.channels == 1) {
        for (size_t i = 0; i < s->frameCount(); ++i) ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    }
    // Sample values are compared only at 44100 Hz. At other rates the output is resampled and its
    // frames no longer line up with the source.
    if (c.rate == 44100) {
        // A 16-bit file at the mixer's rate is kept in 16 bits, half the memory of floats.
        EXPECT_EQ(s->samples()->sixteenBit(), !c.asFloat);
        // Rounding to 16 bits moves a sample by at most about one step of 1/32768. Float samples
        // must come back unchanged.
        float tolerance = c.asFloat ? 0.0f : 1.0f / 32768.0f;
        for (size_t i = 0; i < frames; ++i) {
            ASSERT_NEAR(out[2 * i], src[2 * i], tolerance) << "frame " << i;
            if (c.channels == 2) {
                ASSERT_NEAR(out[2 * i + 1], src[2 * i + 1], tolerance) << "frame " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(WavCase{"pcm16_stereo", 44100, 2, false}, WavCase{"float_stereo", 44100, 2, true},
                                           WavCase{"pcm16_mono", 44100, 1, false}, WavCase{"float_mono_22k", 22050, 1, true},
                                           WavCase{"pcm16_stereo_48k", 48000, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResamplerTest, ChunkedInputGivesTheSameFramesAsWholeInput) {
    for (int rate : {22050, 32000, 48000, 11025}) {
        auto src = sine(5000, rate);
        std::vector<float> whole, chunked;
        Resampler a(rate, 44100), b(rate, 44100);
        a.process(src.data(), 5000, whole);
        a.flush(whole);
        // The chunk sizes run 1, 4, 13, 40, 121, 364, 392 and so on, never above 701, so chunk
        // borders fall at uneven places and the resampler must carry its state across them. The
        // min cuts the last chunk to what is left.
        for (size_t at = 0, step = 1; at < 5000; at += step, step = step * 3 % 701 + 1)
            b.process(src.data() + at * 2, std::min(step, 5000 - at), chunked);
        // The tail comes out only on flush. Without it the length check below would not see the
        // full frame count.
        b.flush(chunked);
        EXPECT_EQ(whole.size() / 2, expectedFrames(5000, rate)) << rate;
        ASSERT_EQ(whole.size(), chunked.size()) << rate;
        for (size_t i = 0; i < whole.size(); ++i) ASSERT_FLOAT_EQ(whole[i], chunked[i]) << rate << " sample " << i;
    }
}

struct Mp3Case {
    const char* name;
    int rate;
    int channels;
};

class Mp3DecodeTest : public ::testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3DecodeTest, DecodesToTheEncodedLengthAndShape) {
    const Mp3Case& c = GetParam();
    const size_t frames = size_t(c.rate); // one second
    auto src = sine(frames, c.rate, 0.4f);
    // Gives both sides the left signal, as a mono file can hold only one.
    if (c.channels == 1) {
        for (size_t i = 0; i < frames; ++i) src[2 * i + 1] = src[2 * i];
    }
    std::string error;
    SoundPtr s = Sound::decode(mp3(src, c.rate, c.channels), &error);
    ASSERT_TRUE(s) << error;
    // The encoder's delay and padding are removed, so the length is the encoded one.
    EXPECT_EQ(s->frameCount(), expectedFrames(frames, c.rate));
    EXPECT_NEAR(s->lengthMs(), 1000.0, 1.0);
    if (c.rate == 44100) {
        // MP3 is lossy, so the average error is bounded instead of single samples. The first 100
        // frames are left out of it, and a shift in time would show as a large error.
        EXPECT_LT(rmsDifference(s->samples()->toFloats(), src, 100), 0.02);
    }
    float peak = 0;
    for (float v : s->samples()->toFloats()) peak = std::max(peak, std::fabs(v));
    // Catches a wrong scale at the resampled rates too, where there is no comparison with the
    // source.
    EXPECT_NEAR(peak, 0.4f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Rates, Mp3DecodeTest,
                         ::testing::Values(Mp3Case{"stereo_44k", 44100, 2}, Mp3Case{"mono_22k", 22050, 1},
                                           Mp3Case{"stereo_48k", 48000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sixteen-bit storage is chosen only if no sample would change by it, so reading back must be
// exact in both forms.
TEST(SampleFramesTest, SixteenBitStepsAreKeptInSixteenBitsAndReadTheSame) {
    struct Case {
        const char* name;
        std::vector<float> stereo;
        bool sixteenBit;
    };
    // A 16-bit step is k / 32768 with k from -32768 to 32767. So -1.0 fits, while 1.0 would need
    // 32768 and keeps the sound in floats, as a single value between steps does.
    const Case cases[] = {
        {"16-bit steps", {0.5f, -1.0f, 32767.0f / 32768.0f, -0.25f, 1.0f / 32768.0f, 0.0f}, true},
        {"past full scale", {0.5f, -3.0f}, false},
        {"1.0 is no 16-bit step", {1.0f, 0.0f}, false},
        {"between steps", {0.5f, 0.3f}, false},
        {"not a number", {0.0f, std::nanf("")}, false},
        {"an odd sample is dropped", {0.5f, 0.25f, 0.125f}, true},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SampleFrames f(c.stereo);
        EXPECT_EQ(f.sixteenBit(), c.sixteenBit) << c.name;
        ASSERT_EQ(f.frames(), c.stereo.size() / 2) << c.name;
        std::vector<float> back = f.toFloats();
        // Loops over the result, not the source, because an odd trailing sample is missing from
        // the result.
        for (size_t i = 0; i < back.size(); ++i) {
            // NaN is not equal even to itself, so it needs its own check.
            if (std::isnan(c.stereo[i])) EXPECT_TRUE(std::isnan(back[i])) << c.name;
            else EXPECT_EQ(back[i], c.stereo[i]) << c.name << " sample " << i;
        }
        if (f.frames() > 0) {
            float left = 0, right = 0;
            // Reading a single frame must agree with the bulk conversion, tried on the last frame,
            // where an index error would show.
            f.frame(f.frames() - 1, &left, &right);
            EXPECT_EQ(left, back[back.size() - 2]) << c.name;
        }
    }
}

TEST(SoundTest, UndecodableBytesAreReportedAsErrors) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> noise(20000);
    for (auto& b : noise) b = uint8_t(rng());
    // A valid file to spoil. Its first 12 bytes hold just the RIFF tag, the size and the WAVE tag,
    // so the cut made below has no format chunk.
    auto wavHeader = wav(sine(10, 44100), 44100, 2, false);
    auto wav24 = wavHeader;
    // The format fields start at byte 20: format 2 bytes, channels 2, rate 4, byte rate 4, block
    // size 2. That puts the channel count at 22 and the sample width at 34, both low byte first.
    wav24[34] = 24; // bits per sample
    auto wav6 = wav(sine(10, 44100), 44100, 2, false);
    wav6[22] = 6; // channels
    std::string text = "this is a plain text file, not a sound";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"noise", noise},
        {"wav_header_only", std::vector<uint8_t>(wavHeader.begin(), wavHeader.begin() + 12)},
        {"wav_24_bit", wav24},
        {"wav_6_channels", wav6},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Sound::decode(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // The error pointer is optional: a failed decode must also cope with null.
        EXPECT_FALSE(Sound::decode(c.bytes, nullptr)) << c.name;
    }
}

TEST(SoundTest, MissingAndGarbageFilesFailToLoadAndStream) {
    std::string garbage = tempPath("garbage.mp3");
    writeFile(garbage, std::vector<uint8_t>(3000, 0x41));
    for (const std::string& path : {tempPath("does_not_exist.mp3"), garbage}) {
        std::string error;
        EXPECT_FALSE(Sound::load(path, &error)) << path;
        // The message must name the file that failed.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // Cleared so that the last check sees only what openStream wrote.
        error.clear();
        EXPECT_FALSE(Sound::openStream(path, &error)) << path;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundTest, ExtractCopiesTheRequestedRange) {
    auto src = ramp(100);
    SoundPtr s = Sound::fromFrames(src);
    struct Case {
        // The result is the number of frames really copied: from 90 of 100, a request for 50 gives
        // 10. A start at or past the end gives 0 and is no error.
        size_t start, frames, expected;
    } cases[] = {{0, 100, 100}, {90, 50, 10}, {100, 10, 0}, {500, 10, 0}, {20, 0, 0}};
    for (const auto& c : cases) {
        // Two extra floats hold 9, a value the ramp never reaches, so a write past the copied
        // frames shows. They also keep the buffer non-empty when 0 frames are asked for.
        std::vector<float> dst(c.frames * 2 + 2, 9.0f);
        ASSERT_EQ(s->extract(dst.data(), c.frames, c.start), c.expected) << c.start;
        for (size_t i = 0; i < c.expected * 2; ++i) ASSERT_EQ(dst[i], src[c.start * 2 + i]);
        EXPECT_EQ(dst[c.expected * 2], 9.0f) << "wrote past the extracted frames";
    }
}

TEST(SoundTest, ExtractOfAStreamMatchesTheWholeDecode) {
    auto bytes = mp3(sine(30000, 44100), 44100);
    std::string path = tempPath("extract.mp3");
    writeFile(path, bytes);
    SoundPtr whole = Sound::decode(bytes, nullptr);
    SoundPtr stream = Sound::openStream(path, nullptr);
    ASSERT_TRUE(whole && stream);
    EXPECT_EQ(stream->kind(), Sound::Kind::Stream);
    std::vector<float> a(5000 * 2), b(5000 * 2);
    ASSERT_EQ(whole->extract(a.data(), 5000, 12345), 5000u);
    ASSERT_EQ(stream->extract(b.data(), 5000, 12345), 5000u);
    // Exact equality is meant: the stream must land on frame 12345 itself and decode the same
    // values there as a decode from the beginning does.
    EXPECT_EQ(a, b);
}
