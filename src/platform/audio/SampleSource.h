#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/SampleFrames.h"
#include "platform/audio/VoiceSource.h"

namespace plat {

// Frames already in memory, played from a start frame to the end, a number of times.
class SampleSource : public VoiceSource {
public:
    SampleSource(std::shared_ptr<const SampleFrames> frames, size_t startFrame, int plays);

    size_t read(float* out, size_t frames, bool* ended) override;
    double positionFrames() const override { return double(pos_.load(std::memory_order_relaxed)); }

private:
    std::shared_ptr<const SampleFrames> frames_;
    size_t length_;
    size_t start_;
    int playsLeft_;
    std::atomic<size_t> pos_;
};

} // namespace plat
