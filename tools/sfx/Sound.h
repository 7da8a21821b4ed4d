#pragma once

#include <string>
#include <vector>

// A synthesised effect: stereo float frames at 44,100 Hz.
struct Sound {
    static constexpr int SAMPLE_RATE = 44100;

    std::string name;         // file base name, e.g. "sfxEngineLow"
    bool loop = false;        // meant to be played as a seamless loop
    std::vector<float> left;
    std::vector<float> right;

    size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(left.size()) / SAMPLE_RATE; }
};
