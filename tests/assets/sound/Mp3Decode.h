/*
 * Reads an MP3 through libmpg123 in blocks and splits the interleaved float samples into one
 * vector per channel, with failures reported as std::runtime_error.
 */
#pragma once

#include <mpg123.h>

#include <stdexcept>
#include <string>
#include <vector>

// Decodes a whole MP3 the way the game trims it: libmpg123 in gapless mode,
// which drops the encoder delay and padding recorded in LAME's info tag.
struct DecodedMp3 {
    long rate = 0;
    int channels = 0;
    std::vector<float> left;
    std::vector<float> right;
};

inline DecodedMp3 decodeMp3(const std::string& path)
{
    // A static initialiser runs once, on the first call, even when threads race for it.
    static const int init = mpg123_init();
    (void)init;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h)
        throw std::runtime_error("mpg123_new failed");
    // Releases the handle on every way out, including the throws below.
    struct Closer {
        mpg123_handle* h;
        ~Closer()
        {
            mpg123_close(h);
            mpg123_delete(h);
        }
    } closer{h};
    // Set before opening so it governs the whole decode; forced float output is what makes the
    // cast of the byte buffer valid.
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0);
    if (mpg123_open(h, path.c_str()) != MPG123_OK)
        throw std::runtime_error("cannot open " + path);
    DecodedMp3 out;
    int encoding = 0;
    if (mpg123_getformat(h, &out.rate, &out.channels, &encoding) != MPG123_OK)
        throw std::runtime_error("no audio format in " + path);
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        size_t done = 0;
        int r = mpg123_read(h, buf.data(), buf.size(), &done);
        const float* f = reinterpret_cast<const float*>(buf.data());
        // done counts bytes: a full 65536-byte buffer is 16384 floats, or 8192 stereo frames.
        for (size_t i = 0; i + 1 < done / sizeof(float); i += 2) {
            out.left.push_back(f[i]);
            out.right.push_back(f[i + 1]);
        }
        // Checked after the copy, since the final read may deliver samples too.
        if (r == MPG123_DONE)
            break;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
            throw std::runtime_error(std::string("decoding ") + path + ": " + mpg123_plain_strerror(r));
    }
    return out;
}
