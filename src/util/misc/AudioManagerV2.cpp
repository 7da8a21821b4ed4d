/*
 * Holds named managers in a registry, each with its own sounds, volume multiplier and list of
 * playing channels. Plays by id, by class name and by stream request all end in playSoundObject(),
 * which starts the channel and tracks it until it ends or is stopped. A disabled manager returns
 * null there, whereas a sound that cannot be played yields a silent channel, so callers can use
 * the result without a special case. The id map is kept apart from the tracked list and remembers
 * the latest channel of each id.
 */
#include "util/misc/AudioManagerV2.h"

#include <algorithm>

#include "platform/audio/Mixer.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"
#include "util/misc/EmbeddedSounds.h"

namespace {

std::map<std::string, std::shared_ptr<AudioManagerV2>>& registry() {
    static auto* r = new std::map<std::string, std::shared_ptr<AudioManagerV2>>();
    return *r;
}

// A channel that plays nothing, for callers that must always get one: it comes from a mixer
// that is never heard and is stopped at once.
plat::ChannelPtr silentChannel(double volume, double pan) {
    static auto* mixer = new plat::Mixer();
    static plat::SoundPtr nothing = plat::Sound::fromFrames({0.0f, 0.0f});
    plat::ChannelPtr ch = mixer->play(nothing, 0, 0, float(volume), float(pan));
    if (ch) ch->stop();
    mixer->pump(); // lets go of the stopped channel
    return ch;
}

} // namespace

std::shared_ptr<AudioManagerV2> AudioManagerV2::create(const std::string& name) {
    std::shared_ptr<AudioManagerV2> m(new AudioManagerV2(name));
    // A second manager of the same name takes the place of the first, which lives on only as long
    // as someone else holds it.
    registry()[name] = m;
    return m;
}

void AudioManagerV2::initDefaultManagers() {
    create("sfx");
    create("music");
}

std::shared_ptr<AudioManagerV2> AudioManagerV2::getManager(const std::string& name) {
    auto it = registry().find(name);
    return it != registry().end() ? it->second : nullptr;
}

void AudioManagerV2::setGlobalVolume(double v) {
    if (auto& mixer = GameServices::mixer()) mixer->setGlobalVolume(float(v));
}

void AudioManagerV2::resetForTests() { registry().clear(); }

AudioManagerV2::~AudioManagerV2() = default;

plat::ChannelPtr AudioManagerV2::playSoundObject(const plat::SoundPtr& sound, double volume, double pan, int loops) {
    if (!enabled_) return nullptr;
    const auto& mixer = GameServices::mixer();
    // The mixer gets the product, while the tracked entry keeps the plain volume. At 0.5 with a
    // multiplier of 0.5 it plays at 0.25, and a later multiplier of 1 brings it to 0.5 instead of
    // compounding.
    plat::ChannelPtr ch = mixer && sound ? mixer->play(sound, 0, loops, float(volume * multiplier_), float(pan)) : nullptr;
    // The silent channel is already stopped, so it is returned without being tracked.
    if (!ch) return silentChannel(volume * multiplier_, pan);
    plat::Channel* raw = ch.get();
    Tracked t{ch, volume, pan, {}};
    // The connection goes with the tracked entry, so no end reaches a manager that is gone.
    t.end = ch->ended.scoped([this, raw] {
        // Looked up by address, because a shared pointer captured here would be held by the
        // channel's own signal.
        auto it = std::find_if(tracked_.begin(), tracked_.end(), [raw](const Tracked& e) { return e.channel.get() == raw; });
        if (it != tracked_.end()) stopSound(it->channel);
    });
    tracked_.push_back(std::move(t));
    return ch;
}

plat::ChannelPtr AudioManagerV2::playSoundClass(const std::string& soundClass, double volume, double pan, int loops) {
    if (!enabled_) return nullptr;
    return playSoundObject(EmbeddedSounds::get(soundClass), volume, pan, loops);
}

plat::ChannelPtr AudioManagerV2::streamSound(const std::string& request, double volume, double pan, int loops) {
    if (!enabled_) return nullptr;
    std::string error;
    plat::SoundPtr sound = GameServices::openSound(request, true, &error);
    // A failed open is logged but not returned from: the null sound goes on and ends as a silent
    // channel.
    if (!sound) Debug::print("AudioManagerV2.streamSound() - Unable to open " + request + ": " + error, "FF3333");
    return playSoundObject(sound, volume, pan, loops);
}

void AudioManagerV2::stopSound(const plat::ChannelPtr& channel) {
    if (!channel) return;
    plat::ChannelPtr ch = channel; // the argument may be the entry erased below
    ch->stop();
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& e) { return e.channel == ch; });
    if (it != tracked_.end()) tracked_.erase(it); // its connection ends with it
}

void AudioManagerV2::stopAll() {
    std::vector<Tracked> all;
    // The list is emptied before the first stop, so an end signal raised by stop() finds no entry
    // and cannot alter the vector this loop walks.
    all.swap(tracked_);
    for (Tracked& t : all) t.channel->stop();
    channelsById_.clear();
}

void AudioManagerV2::applyVolumeMultiplier(double m) {
    multiplier_ = m;
    // Works from the stored volumes, so the call can be repeated with the same result.
    for (Tracked& t : tracked_) t.channel->setTransform(float(t.volume * m), float(t.pan));
}

bool AudioManagerV2::isTracked(const plat::ChannelPtr& channel) const {
    return std::any_of(tracked_.begin(), tracked_.end(), [&](const Tracked& e) { return e.channel == channel; });
}

void AudioManagerV2::addSound(const std::string& id, plat::SoundPtr sound) { sounds_[id] = std::move(sound); }

bool AudioManagerV2::hasSoundByID(const std::string& id) const { return sounds_.count(id) > 0; }

plat::ChannelPtr AudioManagerV2::playSound(const std::string& id, double volume, double pan, int loops) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) {
        Debug::print("AudioManagerV2.playSound() - no sound " + id, "FF3333");
        return nullptr;
    }
    plat::ChannelPtr ch = playSoundObject(it->second, volume, pan, loops);
    // A new play of the same id overwrites the entry. The earlier channel plays on and is then
    // reached through its own pointer or stopAll(). An entry also stays after its sound has ended.
    if (ch) channelsById_[id] = ch;
    return ch;
}

void AudioManagerV2::stopSoundById(const std::string& id) {
    auto it = channelsById_.find(id);
    if (it == channelsById_.end()) return;
    // This copy keeps the channel alive once its map entry is erased. If the sound has already
    // ended, stopSound() finds nothing left to untrack.
    plat::ChannelPtr ch = it->second;
    channelsById_.erase(it);
    stopSound(ch);
}

void AudioManagerV2::changeVolumeOfSound(const std::string& id, double volume, double pan) {
    auto it = channelsById_.find(id);
    // An id without a remembered channel is ignored, which includes every id after stopAll().
    if (it != channelsById_.end()) it->second->setTransform(float(volume), float(pan));
}
