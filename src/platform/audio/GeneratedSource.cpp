#include "platform/audio/GeneratedSource.h"

namespace plat {

GeneratedSource::GeneratedSource(SoundPtr sound, size_t lead)
    : sound_(std::move(sound)), lead_(lead), ring_(lead + SampleBlock::kMaxFrames) {}

size_t GeneratedSource::read(float* out, size_t frames, bool* ended) {
    size_t n = ring_.read(out, frames);
    played_.fetch_add(n, std::memory_order_relaxed);
    if (n < frames && last_.load(std::memory_order_acquire) && ring_.size() == 0) *ended = true;
    return n;
}

void GeneratedSource::serviceMain() {
    if (servicing_) return; // a slot that pumps the mixer again must not reuse the block it is writing
    servicing_ = true;
    for (int i = 0; i < kMaxRequestsPerPump; ++i) {
        if (last_.load(std::memory_order_relaxed) || ring_.size() >= lead_) break;
        block_.reset(handedOut_);
        sound_->sampleData.emit(block_);
        // The ring always has room for a full block here: it holds lead + kMaxFrames.
        size_t n = ring_.write(block_.data(), block_.frames());
        handedOut_ += double(n);
        if (block_.frames() < SampleBlock::kMinFrames) last_.store(true, std::memory_order_release);
    }
    servicing_ = false;
}

} // namespace plat
