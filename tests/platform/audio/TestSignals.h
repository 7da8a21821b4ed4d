#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Synthesised test input: no sound files are checked in.
namespace audiotest {

// Interleaved stereo sine, different frequency per side so swaps show.
std::vector<float> sine(size_t frames, int rate, float amplitude = 0.5f);
// A frame-numbered ramp: left = i / n, right = -i / n, handy for checking order.
std::vector<float> ramp(size_t frames);

// WAV bytes, 16-bit PCM or 32-bit float, with `channels` taken from the stereo input.
std::vector<uint8_t> wav(const std::vector<float>& stereo, int rate, int channels, bool asFloat);
// MP3 bytes encoded with LAME (with its gapless info frame), stereo or mono.
std::vector<uint8_t> mp3(const std::vector<float>& stereo, int rate, int channels = 2);

// A fresh path in the temp folder, and writing bytes there.
std::string tempPath(const std::string& name);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace audiotest
