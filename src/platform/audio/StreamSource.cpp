/*
 * Plays an MP3 through a ring buffer, so that decoding and reading can run on different threads.
 * fill() decodes into pending_ and moves frames on into the ring, under decodeMutex_; read() only
 * empties the ring and does not take that lock.
 */
#include "platform/audio/StreamSource.h"

#include <algorithm>

#include "platform/audio/Sound.h"

namespace plat {

StreamSource::StreamSource(std::unique_ptr<Mp3Stream> stream, double startMs, int plays)
    : ring_(kAheadFrames), stream_(std::move(stream)), startMs_(std::max(0.0, startMs)), playsLeft_(std::max(plays, 1)) {
    // A start that cannot be reached ends the sound at once: done_ makes the fill below return
    // without decoding.
    if (startMs_ > 0 && !stream_->seekMs(startMs_)) done_ = true;
    fill(kPrefillFrames);
}

size_t StreamSource::read(float* out, size_t frames, bool* ended) {
    size_t n = ring_.read(out, frames);
    played_.fetch_add(n, std::memory_order_relaxed);
    // done_ is set only after the last frame went into the ring. Seeing it first and then an empty
    // ring therefore proves that nothing is left, even if frames arrived after the read above.
    if (n < frames && done_.load(std::memory_order_acquire) && ring_.size() == 0) *ended = true;
    return n;
}

double StreamSource::positionFrames() const {
    return startMs_ * Sound::kRate / 1000.0 + double(played_.load(std::memory_order_relaxed));
}

bool StreamSource::needsDecoding() const { return !done_.load(std::memory_order_relaxed) && ring_.space() > 0; }

void StreamSource::serviceDecode() { fill(kAheadFrames); }

void StreamSource::fill(size_t limit) {
    std::lock_guard<std::mutex> lock(decodeMutex_);
    size_t moved = 0;
    while (moved < limit) {
        if (pendingAt_ * 2 >= pending_.size()) {
            if (done_.load(std::memory_order_relaxed)) return;
            pending_.clear();
            pendingAt_ = 0;
            size_t n = stream_->decode(pending_, 4096);
            loopFrames_ += n;
            if (n == 0) {
                // End of one play: go round again, unless the data broke, gave nothing or will not seek.
                bool again = !stream_->failed() && loopFrames_ > 0 && --playsLeft_ > 0 && stream_->seekMs(startMs_);
                loopFrames_ = 0;
                if (!again) {
                    done_.store(true, std::memory_order_release);
                    return;
                }
                continue;
            }
        }
        size_t want = std::min(pending_.size() / 2 - pendingAt_, limit - moved);
        size_t n = ring_.write(pending_.data() + pendingAt_ * 2, want);
        pendingAt_ += n;
        moved += n;
        // What did not fit stays in pending_, and pendingAt_ marks where the next call goes on.
        if (n < want) return; // ring full
    }
}

} // namespace plat
