/*
 * Plays frames from memory, jumping back to the start frame after each play until none are left.
 * With 10 frames, start 4 and 2 plays, it delivers 6 + 6 frames.
 */
#include "platform/audio/SampleSource.h"

#include <algorithm>
#include <cstring>

namespace plat {

SampleSource::SampleSource(std::shared_ptr<const SampleFrames> frames, size_t startFrame, int plays)
    : frames_(std::move(frames)), length_(frames_ ? frames_->frames() : 0), start_(startFrame),
      playsLeft_(std::max(plays, 1)), pos_(startFrame) {}

size_t SampleSource::read(float* out, size_t frames, bool* ended) {
    size_t done = 0;
    size_t pos = pos_.load(std::memory_order_relaxed);
    // Starting at or past the end plays nothing, however many repeats were asked for.
    while (done < frames && playsLeft_ > 0 && start_ < length_) {
        size_t n = std::min(frames - done, length_ - pos);
        frames_->copy(out + done * 2, pos, n);
        done += n;
        pos += n;
        if (pos >= length_) {
            --playsLeft_;
            pos = start_;
        }
    }
    // Set in the same call that delivers the last frame, so *ended can come with a non-zero count.
    // The position then rests at the sound's length.
    if (playsLeft_ <= 0 || start_ >= length_) {
        playsLeft_ = 0;
        pos = length_;
        *ended = true;
    }
    pos_.store(pos, std::memory_order_relaxed);
    return done;
}

} // namespace plat
