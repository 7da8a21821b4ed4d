#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Streaming linear-interpolation resampler for interleaved stereo float frames. Feeding a
// sound in any number of chunks and then flushing gives the same frames as feeding it whole:
// ceil(inputFrames * outRate / inRate) of them.
class Resampler {
public:
    Resampler(int inRate, int outRate);

    bool passthrough() const { return inRate_ == outRate_; }
    // Appends the output frames that `frames` more input frames make available.
    void process(const float* stereo, size_t frames, std::vector<float>& out);
    // Appends the frames still owed at the end of the input and starts over.
    void flush(std::vector<float>& out);
    void reset();

private:
    int inRate_;
    int outRate_;
    // Output frame k sits at input position k * inRate / outRate, kept in integers so that
    // chunk boundaries cannot change the rounding.
    uint64_t next_ = 0; // next output frame
    uint64_t base_ = 0; // input index of the first frame of the sequence being read
    bool havePrev_ = false;
    float prev_[2] = {0, 0};
};

} // namespace plat
