#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/FrameRing.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/VoiceSource.h"

namespace plat {

// An MP3 decoded a little ahead of playback into a ring that the audio thread drains.
// Only the decoder side touches the file; the audio thread only reads the ring.
class StreamSource : public VoiceSource {
public:
    // About 0.75 s of decoded sound ahead of the player.
    static constexpr size_t kAheadFrames = 32768;
    // Decoded at once when the channel starts, so the first block is never silent.
    static constexpr size_t kPrefillFrames = 8192;

    StreamSource(std::unique_ptr<Mp3Stream> stream, double startMs, int plays);

    size_t read(float* out, size_t frames, bool* ended) override;
    double positionFrames() const override;
    void serviceDecode() override;
    bool needsDecoding() const override;

private:
    void fill(size_t limit);

    FrameRing ring_;
    std::mutex decodeMutex_; // one decoder at a time
    std::unique_ptr<Mp3Stream> stream_;
    double startMs_;
    int playsLeft_;
    size_t loopFrames_ = 0;
    std::vector<float> pending_; // decoded, not yet in the ring
    size_t pendingAt_ = 0;       // frames of pending_ already moved
    std::atomic<bool> done_{false};
    std::atomic<size_t> played_{0};
};

} // namespace plat
