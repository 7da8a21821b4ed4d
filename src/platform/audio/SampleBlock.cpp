/*
 * Collects the frames of one block as interleaved floats, turning NaN and infinity into silence so
 * that they cannot spread through the mix.
 */
#include "platform/audio/SampleBlock.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }
} // namespace

// Room for a full block is reserved once, so writing up to the limit does not reallocate.
SampleBlock::SampleBlock(double position) : position_(position) { data_.reserve(kMaxFrames * 2); }

bool SampleBlock::writeFrame(float left, float right) {
    if (full()) return false;
    data_.push_back(finite(left));
    data_.push_back(finite(right));
    return true;
}

size_t SampleBlock::write(const float* stereo, size_t frames) {
    size_t n = std::min(frames, space());
    for (size_t i = 0; i < n * 2; ++i) data_.push_back(finite(stereo[i]));
    return n;
}

void SampleBlock::reset(double position) {
    position_ = position;
    data_.clear();
}

} // namespace plat
