#pragma once
#include <atomic>

#include "platform/audio/FrameRing.h"
#include "platform/audio/SampleBlock.h"
#include "platform/audio/Sound.h"
#include "platform/audio/VoiceSource.h"

namespace plat {

// Plays what a generated sound's slot writes. The main thread asks for blocks whenever
// fewer than `lead` frames are queued, so the audio thread has that much in hand; a block
// shorter than SampleBlock::kMinFrames is the last one.
class GeneratedSource : public VoiceSource {
public:
    // Requests in one pump are capped so that a slot writing tiny blocks cannot spin.
    static constexpr int kMaxRequestsPerPump = 8;

    GeneratedSource(SoundPtr sound, size_t lead);

    size_t read(float* out, size_t frames, bool* ended) override;
    double positionFrames() const override { return double(played_.load(std::memory_order_relaxed)); }
    void serviceMain() override;

private:
    SoundPtr sound_;
    size_t lead_;
    FrameRing ring_;
    SampleBlock block_;
    double handedOut_ = 0;
    bool servicing_ = false;
    std::atomic<bool> last_{false};
    std::atomic<size_t> played_{0};
};

} // namespace plat
