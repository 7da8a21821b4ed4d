/*
 * Converts a Sound to and from the bytes of a WAV file, with the disk access kept in thin wrappers
 * around the in-memory conversion. Writing builds the whole file as a string with a fixed 44-byte
 * header, while reading walks the chunks, so it also accepts extra chunks before the samples. Both
 * directions scale by 32767 and store the low byte first, whatever the host's byte order. Failures
 * to open, write or parse are thrown as std::runtime_error.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

void put16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v)
{
    put16(s, static_cast<uint16_t>(v & 0xffff));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// Builds the value from the highest byte down, so 44 AC gives 0xAC44 = 44100. The bounds check
// throws here, which lets decode() read format fields without checking their offsets first.
uint32_t get(const std::string& s, size_t at, int bytes)
{
    if (at + bytes > s.size())
        throw std::runtime_error("WAV file is truncated");
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Clamping first keeps the product within int16_t, as a larger value would wrap on the cast. Full
// scale maps to +/-32767, so -32768 is never produced; 0.5 gives 16383.5 and rounds to 16384.
int16_t quantise(float x)
{
    float c = std::clamp(x, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(c * 32767.0f));
}

} // namespace

std::string WavFile::encode(const Sound& sound)
{
    const uint32_t channels = 2, bits = 16;
    const uint32_t dataBytes = static_cast<uint32_t>(sound.frames() * channels * bits / 8);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples. One frame has 4 data bytes, so 40 here and 48 in the file.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1); // PCM
    put16(s, channels);
    put32(s, Sound::SAMPLE_RATE);
    put32(s, Sound::SAMPLE_RATE * channels * bits / 8);
    put16(s, channels * bits / 8);
    put16(s, bits);
    s += "data";
    put32(s, dataBytes);
    for (size_t i = 0; i < sound.frames(); ++i) {
        put16(s, static_cast<uint16_t>(quantise(sound.left[i])));
        put16(s, static_cast<uint16_t>(quantise(sound.right[i])));
    }
    return s;
}

void WavFile::write(const std::string& path, const Sound& sound)
{
    // Encoded before the file is opened, because opening truncates what was there.
    std::string bytes = encode(sound);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot open " + path + " for writing");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Sound WavFile::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes);
}

Sound WavFile::decode(const std::string& s)
{
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a RIFF WAVE file");
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= s.size()) {
        std::string id = s.substr(at, 4);
        uint32_t size = get(s, at + 4, 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (get(s, body, 2) != 1 || get(s, body + 2, 2) != 2 || get(s, body + 4, 4) != Sound::SAMPLE_RATE
                || get(s, body + 14, 2) != 16)
                throw std::runtime_error("WAV file is not 16-bit PCM stereo at 44100 Hz");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                throw std::runtime_error("WAV data chunk before its format chunk");
            if (body + size > s.size())
                throw std::runtime_error("WAV file is truncated");
            Sound sound;
            size_t frames = size / 4;
            sound.left.resize(frames);
            sound.right.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                // The cast to int16_t restores the sign: 0xFFFF becomes -1, not 65535.
                sound.left[i] = static_cast<int16_t>(get(s, body + i * 4, 2)) / 32767.0f;
                sound.right[i] = static_cast<int16_t>(get(s, body + i * 4 + 2, 2)) / 32767.0f;
            }
            return sound;
        }
        // Chunks are padded to an even length that their size field leaves out, so a 5-byte chunk
        // advances 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("WAV file has no data chunk");
}
