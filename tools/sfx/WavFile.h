#pragma once

#include "Sound.h"

#include <string>

// 16-bit PCM stereo WAV files at 44,100 Hz.
class WavFile {
public:
    // Quantises without dither (dither would need noise and change every build).
    static std::string encode(const Sound& sound);
    // Throws std::runtime_error with the reason when the file cannot be written.
    static void write(const std::string& path, const Sound& sound);
    // Reads a file written by write(); throws std::runtime_error for anything
    // else (other formats, truncated data).
    static Sound read(const std::string& path);
    static Sound decode(const std::string& bytes);
};
