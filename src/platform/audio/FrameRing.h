#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

namespace plat {

// A fixed-size queue of interleaved stereo float frames for exactly one writer thread and
// one reader thread. Neither side locks or allocates, so the audio thread may read from it.
class FrameRing {
public:
    explicit FrameRing(size_t capacityFrames);
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    size_t capacity() const { return capacity_; }
    // Frames waiting to be read (a snapshot; either side may move it right after).
    size_t size() const;
    size_t space() const { return capacity_ - size(); }

    // Writer side: appends up to `frames` frames, returns how many fitted.
    size_t write(const float* stereo, size_t frames);
    // Reader side: takes up to `frames` frames, returns how many there were.
    size_t read(float* stereo, size_t frames);
    // Reader side: drops everything written so far.
    void clear();

private:
    size_t capacity_;
    std::vector<float> data_;
    std::atomic<size_t> head_{0}; // total frames written
    std::atomic<size_t> tail_{0}; // total frames read
};

} // namespace plat
