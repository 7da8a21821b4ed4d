/*
 * Stores a sound either in shorts_ or in floats_, chosen once in the constructor; the readers tell
 * which by whether shorts_ is empty. An empty sound counts as floats.
 */
#include "platform/audio/SampleFrames.h"

#include <cmath>
#include <cstring>

namespace plat {

SampleFrames::SampleFrames(std::vector<float> stereo) {
    if (stereo.size() % 2) stereo.pop_back();
    count_ = stereo.size() / 2;
    bool exact = !stereo.empty();
    // One sample that does not fit moves the whole sound to floats. 0.5 gives 16384 and fits; 0.1
    // gives about 3276.8 and does not, nor does 1.0, which gives 32768. The negated range test
    // also catches NaN.
    for (float v : stereo) {
        const float k = v * 32768.0f;
        if (!(k >= -32768.0f && k <= 32767.0f) || k != std::floor(k)) {
            exact = false;
            break;
        }
    }
    if (!exact) {
        floats_ = std::move(stereo);
        return;
    }
    shorts_.resize(stereo.size());
    for (size_t i = 0; i < stereo.size(); ++i) shorts_[i] = static_cast<int16_t>(stereo[i] * 32768.0f);
}

void SampleFrames::frame(size_t i, float* left, float* right) const {
    if (!shorts_.empty()) {
        *left = shorts_[2 * i] * kStep;
        *right = shorts_[2 * i + 1] * kStep;
    } else {
        *left = floats_[2 * i];
        *right = floats_[2 * i + 1];
    }
}

void SampleFrames::copy(float* dst, size_t first, size_t count) const {
    if (count == 0) return;
    if (shorts_.empty()) {
        std::memcpy(dst, floats_.data() + first * 2, count * 2 * sizeof(float));
        return;
    }
    const int16_t* s = shorts_.data() + first * 2;
    for (size_t i = 0; i < count * 2; ++i) dst[i] = s[i] * kStep;
}

std::vector<float> SampleFrames::toFloats() const {
    std::vector<float> out(count_ * 2);
    copy(out.data(), 0, count_);
    return out;
}

} // namespace plat
