#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// A sound's interleaved stereo frames in memory. Samples that are all steps of 1/32768, as a
// 16-bit file gives, are kept as 16-bit integers (half the memory of floats, and the same
// values when read); any others stay floats.
class SampleFrames {
public:
    explicit SampleFrames(std::vector<float> stereo);

    size_t frames() const { return count_; }
    // Frame i's two samples; i must be below frames().
    void frame(size_t i, float* left, float* right) const;
    // Copies `count` frames from `first` on into dst (2 floats a frame); the caller keeps
    // first + count within frames().
    void copy(float* dst, size_t first, size_t count) const;
    std::vector<float> toFloats() const;
    bool sixteenBit() const { return !shorts_.empty(); }

private:
    static constexpr float kStep = 1.0f / 32768.0f;
    size_t count_ = 0;
    std::vector<int16_t> shorts_;
    std::vector<float> floats_;
};

} // namespace plat
