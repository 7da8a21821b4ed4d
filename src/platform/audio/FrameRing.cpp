/*
 * Moves stereo frames between two threads through a circular buffer. head_ and tail_ count frames
 * ever written and read, so their difference is the fill level, and the remainder by capacity_
 * gives the slot.
 */
#include "platform/audio/FrameRing.h"

#include <algorithm>
#include <cstring>

namespace plat {

// At least one frame, since capacity_ is used as a divisor.
FrameRing::FrameRing(size_t capacityFrames) : capacity_(std::max<size_t>(capacityFrames, 1)), data_(capacity_ * 2) {}

size_t FrameRing::size() const {
    return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

size_t FrameRing::write(const float* stereo, size_t frames) {
    size_t head = head_.load(std::memory_order_relaxed);
    size_t tail = tail_.load(std::memory_order_acquire);
    size_t n = std::min(frames, capacity_ - (head - tail));
    size_t at = head % capacity_;
    // Capacity 8, head 14, tail 10: four frames fit at slot 6, two before the end and two from
    // slot 0.
    size_t first = std::min(n, capacity_ - at);
    std::memcpy(&data_[at * 2], stereo, first * 2 * sizeof(float));
    if (n > first) std::memcpy(&data_[0], stereo + first * 2, (n - first) * 2 * sizeof(float));
    // Published after the copy, so a reader that sees the new head also sees its samples.
    head_.store(head + n, std::memory_order_release);
    return n;
}

size_t FrameRing::read(float* stereo, size_t frames) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    size_t head = head_.load(std::memory_order_acquire);
    size_t n = std::min(frames, head - tail);
    size_t at = tail % capacity_;
    size_t first = std::min(n, capacity_ - at);
    std::memcpy(stereo, &data_[at * 2], first * 2 * sizeof(float));
    if (n > first) std::memcpy(stereo + first * 2, &data_[0], (n - first) * 2 * sizeof(float));
    tail_.store(tail + n, std::memory_order_release);
    return n;
}

void FrameRing::clear() {
    tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release);
}

} // namespace plat
