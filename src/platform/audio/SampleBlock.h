#pragma once
#include <cstddef>
#include <vector>

namespace plat {

// One block of a generated sound, written by the game when the sound asks for more. Writing
// at least kMinFrames keeps the sound going; a shorter block is played and then the sound
// ends. Frames beyond kMaxFrames are refused.
class SampleBlock {
public:
    static constexpr size_t kMinFrames = 2048;
    static constexpr size_t kMaxFrames = 8192;

    explicit SampleBlock(double position = 0);

    // Frames of this sound handed out before this block.
    double position() const { return position_; }
    size_t frames() const { return data_.size() / 2; }
    size_t space() const { return kMaxFrames - frames(); }
    bool full() const { return frames() >= kMaxFrames; }

    // False (and nothing written) once the block is full.
    bool writeFrame(float left, float right);
    // Appends interleaved stereo frames; returns how many fitted.
    size_t write(const float* stereo, size_t frames);

    const float* data() const { return data_.data(); }
    void reset(double position);

private:
    double position_;
    std::vector<float> data_;
};

} // namespace plat
