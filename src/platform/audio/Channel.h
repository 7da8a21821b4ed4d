#pragma once
#include <atomic>
#include <memory>

#include "platform/audio/VoiceSource.h"
#include "platform/core/Signal.h"
#include "platform/tween/Tweenable.h"

namespace plat {

class Channel;
using ChannelPtr = std::shared_ptr<Channel>;

// One playing sound. The mixer keeps it until it ends or is stopped, so dropping the
// handle does not silence it. Volume and pan changes glide over a few milliseconds.
// Tweens can ease its "volume" and "pan" (a music fade-out, for one).
class Channel : public Tweenable {
public:
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Linear gain 0..1 (out-of-range and NaN values are clamped).
    float volume() const { return volume_.load(std::memory_order_relaxed); }
    void setVolume(float v);
    // -1 full left .. 1 full right; see Mixer::panGains for the law.
    float pan() const { return pan_.load(std::memory_order_relaxed); }
    void setPan(float p);
    void setTransform(float volume, float pan) {
        setVolume(volume);
        setPan(pan);
    }

    // Silences the channel at once. A stopped channel never sends `ended`.
    void stop() { stopped_.store(true, std::memory_order_relaxed); }
    bool stopped() const { return stopped_.load(std::memory_order_relaxed); }
    // The last repeat has played (the end event may still be on its way).
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    bool playing() const { return !stopped() && !finished(); }
    // Position in the sound in ms (for a stream: from the start position, counting repeats).
    double positionMs() const;

    bool getTweenProperty(const std::string& name, double* value) const override;
    void setTweenProperty(const std::string& name, double value) override;

    // Emitted once, on the main thread inside Mixer::pump, after the last repeat has played.
    Signal<> ended;

private:
    friend class Mixer;
    Channel(std::shared_ptr<VoiceSource> source, float volume, float pan);

    std::shared_ptr<VoiceSource> source_;
    std::atomic<float> volume_;
    std::atomic<float> pan_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> finished_{false};
    bool endSent_ = false; // main thread
    // Audio thread only: the gains reached so far, ramping toward the requested ones.
    float gainLeft_ = 0;
    float gainRight_ = 0;
    bool sounded_ = false;
};

} // namespace plat
