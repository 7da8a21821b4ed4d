/*
 * Brings volume and pan into range before storing them in atomics, so Mixer::mixChannel can read
 * them on the audio thread without a lock. Tweens go through the same setters and get the same
 * limits.
 */
#include "platform/audio/Channel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Sound.h"

namespace plat {

namespace {
// NaN needs its own case because std::clamp would pass it through.
float clampOr(float v, float lo, float hi, float nanValue) { return std::isnan(v) ? nanValue : std::clamp(v, lo, hi); }
} // namespace

Channel::Channel(std::shared_ptr<VoiceSource> source, float volume, float pan)
    : source_(std::move(source)), volume_(clampOr(volume, 0, 1, 0)), pan_(clampOr(pan, -1, 1, 0)) {}

void Channel::setVolume(float v) { volume_.store(clampOr(v, 0, 1, 0), std::memory_order_relaxed); }

void Channel::setPan(float p) { pan_.store(clampOr(p, -1, 1, 0), std::memory_order_relaxed); }

// An unknown name returns false and leaves *value untouched.
bool Channel::getTweenProperty(const std::string& name, double* value) const {
    if (name == "volume") {
        *value = volume();
        return true;
    }
    if (name == "pan") {
        *value = pan();
        return true;
    }
    return false;
}

void Channel::setTweenProperty(const std::string& name, double value) {
    if (name == "volume") setVolume(float(value));
    else if (name == "pan") setPan(float(value));
}

double Channel::positionMs() const { return source_->positionFrames() * 1000.0 / Sound::kRate; }

} // namespace plat
