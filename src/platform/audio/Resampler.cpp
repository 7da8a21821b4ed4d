#include "platform/audio/Resampler.h"


namespace plat {

Resampler::Resampler(int inRate, int outRate)
    : inRate_(inRate > 0 ? inRate : outRate), outRate_(outRate) {}

void Resampler::reset() {
    next_ = 0;
    base_ = 0;
    havePrev_ = false;
}

void Resampler::process(const float* in, size_t frames, std::vector<float>& out) {
    if (frames == 0) return;
    if (passthrough()) {
        out.insert(out.end(), in, in + frames * 2);
        return;
    }
    // The sequence seen here is prev_ (when there is one) followed by the new frames.
    size_t offset = havePrev_ ? 1 : 0;
    size_t len = frames + offset;
    auto at = [&](size_t i, int c) { return (havePrev_ && i == 0) ? prev_[c] : in[(i - offset) * 2 + c]; };
    for (;;) {
        uint64_t num = next_ * uint64_t(inRate_);
        uint64_t idx = num / uint64_t(outRate_);
        if (idx + 1 >= base_ + len) break;
        size_t i = size_t(idx - base_);
        float f = float(double(num % uint64_t(outRate_)) / outRate_);
        for (int c = 0; c < 2; ++c) out.push_back(at(i, c) + (at(i + 1, c) - at(i, c)) * f);
        ++next_;
    }
    prev_[0] = in[(frames - 1) * 2];
    prev_[1] = in[(frames - 1) * 2 + 1];
    base_ += len - 1;
    havePrev_ = true;
}

void Resampler::flush(std::vector<float>& out) {
    if (havePrev_ && !passthrough()) {
        // The outputs that fall between the last input frame and the end of the input.
        while (next_ * uint64_t(inRate_) / uint64_t(outRate_) <= base_) {
            out.push_back(prev_[0]);
            out.push_back(prev_[1]);
            ++next_;
        }
    }
    reset();
}

} // namespace plat
