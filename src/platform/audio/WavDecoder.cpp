/*
 * Turns a WAV file held in memory into interleaved stereo floats. decode walks the chunk list
 * once, noting the format fields and where the samples lie, then checks the format and converts
 * frame by frame. Values are put together from single bytes, so neither the alignment of the input
 * nor the byte order of the machine matters. out is written only after every check has passed.
 */
#include "platform/audio/WavDecoder.h"

#include <cmath>
#include <cstring>

namespace plat {

namespace {

uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool fail(std::string* error, const char* why) {
    if (error) *error = std::string("WAV: ") + why;
    return false;
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

} // namespace

bool WavDecoder::looksLikeWav(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool WavDecoder::decode(const uint8_t* data, size_t size, Result& out, std::string* error) {
    if (!looksLikeWav(data, size)) return fail(error, "not a RIFF/WAVE file");
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;

    size_t pos = 12;
    while (pos + 8 <= size) {
        uint32_t len = u32(data + pos + 4);
        const uint8_t* body = data + pos + 8;
        size_t avail = size - pos - 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) return fail(error, "short format chunk");
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            blockAlign = u16(body + 12);
            bits = u16(body + 14);
            if (format == kExtensible) {
                if (len < 40 || avail < 40) return fail(error, "short extensible format chunk");
                format = u16(body + 24); // the sub-format GUID starts with the plain format code
            }
            haveFmt = true;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            samples = body;
            // A truncated file keeps what it has; a streaming writer may leave the length unset.
            sampleBytes = len <= avail ? len : avail;
            // The walk ends at the samples, so a format chunk has to come before them to count.
            break;
        }
        // A chunk of odd length is followed by a pad byte that its length leaves out: a length of
        // 5 moves pos on by 8 + 6 = 14. Comparing with avail first keeps pos within the data.
        size_t next = size_t(len) + (len & 1u);
        if (next > avail) break;
        pos += 8 + next;
    }
    if (!haveFmt) return fail(error, "no format chunk");
    if (!samples) return fail(error, "no data chunk");
    if (channels != 1 && channels != 2) return fail(error, "only mono and stereo are supported");
    if (rate == 0 || rate > 384000) return fail(error, "bad sample rate");
    bool pcm16 = format == kPcm && bits == 16;
    bool float32 = format == kFloat && bits == 32;
    if (!pcm16 && !float32) return fail(error, "only 16-bit PCM and 32-bit float are supported");
    size_t frameBytes = size_t(channels) * (bits / 8);
    if (blockAlign != frameBytes) return fail(error, "bad block alignment");

    // Whole division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    size_t frames = sampleBytes / frameBytes;
    out.rate = int(rate);
    out.stereo.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const uint8_t* f = samples + i * frameBytes;
        float s[2];
        for (int c = 0; c < channels; ++c) {
            if (pcm16) {
                // Maps -32768 to exactly -1.0 and 32767 to just under 1.0.
                s[c] = float(int16_t(u16(f + c * 2))) / 32768.0f;
            } else {
                uint32_t bitsValue = u32(f + c * 4);
                std::memcpy(&s[c], &bitsValue, 4);
                if (!std::isfinite(s[c])) s[c] = 0; // one bad sample must not poison the whole mix
            }
        }
        out.stereo[2 * i] = s[0];
        // Mono goes to both sides, so the result is stereo either way.
        out.stereo[2 * i + 1] = channels == 2 ? s[1] : s[0];
    }
    return true;
}

} // namespace plat
