/*
 * Builds the audio tests' input in memory: signals as interleaved stereo floats, then the same
 * frames packed as WAV or MP3 bytes. The WAV header is written by hand, while MP3 goes through
 * LAME, whose failures are thrown as exceptions. Paths and a byte writer let tests put the result
 * on disk for the loaders that need a file.
 */
#include "TestSignals.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// By its path: the audio benchmark builds this file too, without the tests' include folder.
#include "../../support/TempDir.h"

namespace audiotest {

std::vector<float> sine(size_t frames, int rate, float amplitude) {
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Time comes from the frame index and the rate, so the pitch is the same at whatever rate
        // is asked for.
        double t = double(i) / rate;
        out[2 * i] = amplitude * float(std::sin(2 * M_PI * 440.0 * t));
        out[2 * i + 1] = amplitude * float(std::sin(2 * M_PI * 660.0 * t));
    }
    return out;
}

std::vector<float> ramp(size_t frames) {
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // Divides by the frame count, so values stay below 1 and the sign tells the sides apart.
        // For 100 frames, frame 20 is 0.2 and -0.2.
        out[2 * i] = float(i) / float(frames);
        out[2 * i + 1] = -float(i) / float(frames);
    }
    return out;
}

namespace {
// WAV numbers are little-endian. Writing byte by byte, low one first, gives that order on any
// machine: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
} // namespace

// Channels must be 1 or 2, as the samples are picked from stereo frames; with 1 the left side is
// used.
std::vector<uint8_t> wav(const std::vector<float>& stereo, int rate, int channels, bool asFloat) {
    size_t frames = stereo.size() / 2;
    uint16_t bytesPer = asFloat ? 4 : 2;
    uint32_t dataLen = uint32_t(frames * channels * bytesPer);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size field leaves out its own 4 bytes and the RIFF tag, so it is the 44-byte header less
    // 8, plus the data. For 1000 stereo frames of 16 bits the data is 4000 bytes and the field
    // 4036.
    put32(b, 36 + dataLen);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    // In the format field 3 means IEEE float and 1 means integer PCM.
    put16(b, asFloat ? 3 : 1);
    put16(b, uint16_t(channels));
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * channels * bytesPer));
    put16(b, uint16_t(channels * bytesPer));
    put16(b, uint16_t(bytesPer * 8));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataLen);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            float v = stereo[2 * i + c];
            if (asFloat) {
                uint32_t bits;
                std::memcpy(&bits, &v, 4);
                put32(b, bits);
            } else {
                // The upper limit is one step below 1.0, because 1.0 * 32768 does not fit a signed
                // 16-bit number. The lower limit of -1.0 gives -32768, which does.
                put16(b, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 32767.0f / 32768.0f) * 32768.0f))));
            }
        }
    }
    return b;
}

std::vector<uint8_t> mp3(const std::vector<float>& stereo, int rate, int channels) {
    size_t frames = stereo.size() / 2;
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, channels);
    lame_set_mode(gf, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(gf, 128);
    lame_set_quality(gf, 5);
    lame_set_write_id3tag_automatic(gf, 0);
    // Makes LAME reserve a first frame for its info tag. It is filled in only at the end, when the
    // totals are known.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) throw std::runtime_error("lame_init_params failed");
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = stereo[2 * i];
        right[i] = stereo[2 * i + 1];
    }
    // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200. The rest leaves
    // room for the flush, which writes into the same buffer.
    std::vector<uint8_t> out(frames * 5 / 4 + 7200 + 16384);
    int n = lame_encode_buffer_ieee_float(gf, left.data(), right.data(), int(frames), out.data(), int(out.size()));
    if (n < 0) throw std::runtime_error("lame encode failed");
    // LAME holds back some frames until the flush, so its bytes go right after the n already
    // written.
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    if (m < 0) throw std::runtime_error("lame flush failed");
    out.resize(size_t(n + m));
    // The info frame LAME reserved at the front carries the delay and padding for gapless decoding.
    std::vector<uint8_t> tag(4096);
    // Must come after the flush, since the tag describes the finished stream. It is copied over
    // the reserved frame, so the length does not change.
    size_t t = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (t > 0 && t <= out.size()) std::memcpy(out.data(), tag.data(), t);
    lame_close(gf);
    return out;
}

std::string tempPath(const std::string& name) {
    // The folder of this process's test files, removed again when the process ends.
    static TempDir dir("audio");
    if (dir.path().empty()) throw std::runtime_error("no temp folder for the test files");
    return (std::filesystem::path(dir.path()) / name).string();
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace audiotest
