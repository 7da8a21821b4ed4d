/*
 * Keeps one shared state with the registered sounds and the channels now playing. Registered files
 * load strictly one after another: each finished load starts the next through loadNext(), and a
 * failure ends the chain. Every tracked play goes through track(), which ties the channel's end
 * signal to onSoundFinished(); that removes the entry, restarts a stream and then calls the
 * caller's callback. Positional sounds are turned into a volume and a side and then played like
 * others. The mixer, scheduler and URL service are looked up when needed, and their absence means
 * no sound rather than a crash.
 */
#include "util/misc/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/net/UrlLoader.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

namespace {
constexpr const char* ASSET_MARK = "_asset_";

// Brings an angle into -360 to 360 by whole turns, both ends included: 725 becomes 5, while 360
// stays 360.
double intoTurn(double deg) {
    while (deg > 360) deg -= 360;
    while (deg < -360) deg += 360;
    return deg;
}
} // namespace

struct AudioManager::State {
    struct Registered {
        std::string name;
        std::string url; // or the mark "_asset_"
        plat::SoundPtr sound;
    };
    struct Active {
        std::string name;
        plat::ChannelPtr channel;
        OnComplete onComplete;
        bool streamed = false;
        // Belongs to the entry, so erasing the entry also ends the subscription to the channel's
        // end.
        plat::Connection end;
    };
    struct StreamRequest {
        std::string name, url;
        int loops;
        double volume, pan;
    };

    bool enabled = true;
    std::vector<Registered> sounds;
    std::vector<Active> actives;
    // Index of the next sound to load, in order of registration. Entries before it are done;
    // sounds handed over from memory are stepped over when loadNext() reaches them.
    size_t loaded = 0;
    bool loading = false;
    bool loadingStopped = false; // a load failed: the chain stops for good
    std::unique_ptr<plat::UrlLoader> loader;
    double defaultStartMs = 0;
    std::function<ListenerPose()> microphone;
    double max3DDistance = 500;
    plat::SoundPtr lastStream;
    // There is one slot: a later request made while sound is off replaces the earlier one.
    std::optional<StreamRequest> queuedStream;
    std::vector<plat::ChannelPtr> restarted; // streams started again on their own, not tracked
};

std::unique_ptr<AudioManager::State>& AudioManager::slot() {
    // The holder is allocated and not deleted, so the state is not torn down by static destruction
    // while other objects may still use it at exit.
    static auto* s = new std::unique_ptr<State>();
    return *s;
}

AudioManager::State& AudioManager::state() {
    auto& s = slot();
    // Created on first use and again after resetForTests(). Code that must not bring it back to
    // life tests slot() instead.
    if (!s) s = std::make_unique<State>();
    return *s;
}

void AudioManager::resetForTests() { slot().reset(); }

void AudioManager::addSoundAsset(const std::string& name, plat::SoundPtr sound) {
    state().sounds.push_back({name, ASSET_MARK, std::move(sound)});
}

void AudioManager::loadSound(const std::string& name, const std::string& url) {
    State& s = state();
    s.sounds.push_back({name, url, nullptr});
    // While a load is running the new entry just waits, as the chain reaches it later through
    // loadNext().
    if (!s.loading && !s.loadingStopped) loadNext();
}

bool AudioManager::allLoaded() {
    State& s = state();
    return s.loaded == s.sounds.size();
}

void AudioManager::loadNext() {
    State& s = state();
    // Cleared before the early return, so that a loadSound() after the list has run out can start
    // the chain again.
    s.loading = false;
    while (s.loaded < s.sounds.size() && s.sounds[s.loaded].url == ASSET_MARK) ++s.loaded;
    if (s.loaded >= s.sounds.size()) return;
    const std::string url = s.sounds[s.loaded].url;
    Debug::print("AudioManager Loading snd: " + url);
    plat::UrlService* urls = GameServices::urls();
    auto failed = [url](const std::string& why) {
        Debug::print("AudioManager.onSndError : " + url + " - " + why, "FF3333");
        // The index of loaded sounds does not move on, so allLoaded() stays false after a failure.
        state().loadingStopped = true;
    };
    if (!urls) {
        failed("no loading service");
        return;
    }
    s.loading = true;
    s.loader = std::make_unique<plat::UrlLoader>(*urls);
    // The callback keeps an index and not a reference, because sounds registered in the meantime
    // can move the vector's elements. Entries are only appended, so the index stays right.
    size_t index = s.loaded;
    s.loader->load(plat::UrlRequest(url), [index, failed](const plat::UrlResponse& r) {
        State& st = state();
        st.loading = false;
        if (!r.ok) {
            failed(r.error);
            return;
        }
        std::string error;
        plat::SoundPtr sound = plat::Sound::decode(r.bytes(), &error);
        if (!sound) {
            failed(error);
            return;
        }
        st.sounds[index].sound = std::move(sound);
        ++st.loaded;
        // The loader that called us is replaced inside: nothing of it is used after this.
        loadNext();
    });
}

void AudioManager::track(const std::string& name, const plat::ChannelPtr& ch, OnComplete onComplete, bool streamed) {
    State& s = state();
    // The handler knows the channel by its address. Capturing the shared pointer would let the
    // channel's own signal keep the channel alive.
    plat::Channel* raw = ch.get();
    State::Active a{name, ch, std::move(onComplete), streamed, {}};
    a.end = ch->ended.scoped([raw] { onSoundFinished(raw); });
    s.actives.push_back(std::move(a));
}

void AudioManager::onSoundFinished(plat::Channel* channel) {
    State& s = state();
    auto it = std::find_if(s.actives.begin(), s.actives.end(), [channel](const State::Active& a) { return a.channel.get() == channel; });
    if (it == s.actives.end()) {
        Debug::print("Audiomanager.onSoundFinished() Error, sound not found: " + std::to_string(reinterpret_cast<uintptr_t>(channel)), "FF3333");
        return;
    }
    // Moved out and erased before anything else happens, so the callback below may play or stop
    // sounds and change the list freely. The moved entry also keeps the channel alive until the
    // end of this method.
    State::Active done = std::move(*it);
    s.actives.erase(it);
    std::erase_if(s.restarted, [](const plat::ChannelPtr& c) { return !c->playing(); });
    if (done.streamed && s.lastStream) {
        // The streamed sound goes on from its start, untracked, at the ended channel's transform.
        if (const auto& mixer = GameServices::mixer()) {
            // Having no entry in actives, the restarted channel is not found by isPlaying() or
            // stopSound(); stopAll() does reach it.
            if (auto again = mixer->play(s.lastStream, 0, 999, done.channel->volume(), done.channel->pan()))
                s.restarted.push_back(again);
        }
    }
    if (done.onComplete) done.onComplete();
}

plat::ChannelPtr AudioManager::playSound(const std::string& name, OnComplete onComplete, int loops, double volume, double pan,
                                         double delay) {
    State& s = state();
    if (!s.enabled) return nullptr;
    // A delayed play returns null even when it will be heard later. Its second call passes a delay
    // of 0 and checks the enabled flag, the limit and the name afresh at that time.
    if (delay > 0) {
        if (plat::Scheduler* scheduler = GameServices::scheduler()) {
            scheduler->setTimeout(delay, [name, onComplete, loops, volume, pan] {
                // If the state was reset during the delay, the sound is dropped and no new state
                // is created for it.
                if (slot()) playSound(name, onComplete, loops, volume, pan, 0);
            });
        }
        return nullptr;
    }
    // Streams count here as well, since they share the list, though streamSound() makes no such
    // test itself.
    if (s.actives.size() > size_t(MAX_ACTIVE_CHANNELS)) return nullptr;
    // The first registration of a name wins over later ones. A sound whose file has not arrived
    // yet is reported as not found.
    auto it = std::find_if(s.sounds.begin(), s.sounds.end(), [&](const State::Registered& r) { return r.name == name; });
    if (it == s.sounds.end() || !it->sound) {
        Debug::print("Audiomanager.playSound() Error, sound not found: " + name, "FF3333");
        return nullptr;
    }
    const auto& mixer = GameServices::mixer();
    plat::ChannelPtr ch = mixer ? mixer->play(it->sound, s.defaultStartMs, loops, float(volume), float(pan)) : nullptr;
    if (!ch) return nullptr;
    track(name, ch, std::move(onComplete), false);
    return ch;
}

plat::ChannelPtr AudioManager::play3DSound(const std::string& name, OnComplete onComplete, int loops, const Point3D& position) {
    State& s = state();
    if (!s.microphone) {
        Debug::print("AudioManager.play3DSound() - no listener for " + name, "FF3333");
        return nullptr;
    }
    ListenerPose l = s.microphone();
    double dx = l.x - position.x, dy = l.y - position.y, dz = l.z - position.z;
    double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Volume falls in a straight line with distance: with a range of 500, a sound 100 away plays
    // at 0.8, and from 475 on it is not played.
    double volume = (s.max3DDistance - d) / s.max3DDistance;
    double rotation = intoTurn(l.rotationY);
    // dx and dz point from the sound to the listener, so 180 turns the direction round. With the
    // listener at the origin, rotation 0 and the sound at x = 100, z = 0, atan2 gives -90 and the
    // angle is 90, hence pan 1.
    double angle = intoTurn(180 + std::atan2(dx, dz) * 180 / M_PI - rotation);
    double pan = angle > 0 && angle < 180 ? 1 : -1;
    if (!(volume > 0.05)) return nullptr; // also a NaN position
    return playSound(name, std::move(onComplete), loops, volume, pan);
}

void AudioManager::stopSound(const std::string& name) {
    State& s = state();
    // Finds the oldest play of that name; if the sound was started twice, the second goes on.
    auto it = std::find_if(s.actives.begin(), s.actives.end(), [&](const State::Active& a) { return a.name == name; });
    if (it == s.actives.end()) return;
    it->channel->stop();
    s.actives.erase(it);
}

plat::ChannelPtr AudioManager::streamSound(const std::string& name, const std::string& url, int loops, double volume, double pan) {
    State& s = state();
    if (!s.enabled) {
        s.queuedStream = State::StreamRequest{name, url, loops, volume, pan};
        return nullptr;
    }
    // The former play of this name ends first, even if the new stream then fails to open.
    stopSound(name);
    std::string error;
    plat::SoundPtr sound = GameServices::openSound(url, true, &error);
    const auto& mixer = GameServices::mixer();
    plat::ChannelPtr ch = sound && mixer ? mixer->play(sound, 0, loops, float(volume), float(pan)) : nullptr;
    if (!ch) {
        if (error.empty()) error = sound ? "no free channel" : "no sound";
        Debug::print("AudioManager.streamSound() error loading sound: " + error, "FF3333");
        return nullptr;
    }
    track(name, ch, nullptr, true);
    // Set only after the play has succeeded, so a failed request leaves the previous stream as the
    // one to restart.
    s.lastStream = sound;
    return ch;
}

void AudioManager::enabled(bool on, bool global) {
    State& s = state();
    s.enabled = on;
    // Switching off with global mutes the mixer but stops no channel. Switching on sets volume 1
    // and pan 0, replacing whatever setGlobalVolume() had set.
    if (global) setGlobalVolume(on ? 1 : 0, 0);
    if (on && s.queuedStream) {
        // Copied and cleared before playing. The enabled flag is already set by now, so
        // streamSound() plays the request and does not queue it again.
        State::StreamRequest q = *s.queuedStream;
        s.queuedStream.reset();
        streamSound(q.name, q.url, q.loops, q.volume, q.pan);
    }
}

bool AudioManager::isEnabled() { return state().enabled; }

bool AudioManager::isPlaying(const std::string& name) {
    const auto& a = state().actives;
    return std::any_of(a.begin(), a.end(), [&](const State::Active& x) { return x.name == name; });
}

// Applies to playSound(); streams start at 0 regardless.
void AudioManager::setDefaultStartTime(double ms) { state().defaultStartMs = ms; }

void AudioManager::setGlobalVolume(double volume, double pan) {
    if (const auto& mixer = GameServices::mixer()) {
        mixer->setGlobalVolume(float(volume));
        mixer->setGlobalPan(float(pan));
    }
}

// The distance is a divisor: with 0 the volume becomes minus infinity or NaN, and no positional
// sound plays.
void AudioManager::setMax3DSndDistance(double d) { state().max3DDistance = d; }

void AudioManager::setMicrophone(std::function<ListenerPose()> listener) { state().microphone = std::move(listener); }

void AudioManager::stopAll() {
    if (const auto& mixer = GameServices::mixer()) mixer->stopAll();
    // Registered sounds and a queued stream are kept.
    State& s = state();
    s.actives.clear();
    s.restarted.clear();
}

void AudioManager::printStatus() {
    State& s = state();
    Debug::print("AudioManager.printStatus() sounds: " + std::to_string(s.sounds.size()));
    Debug::print("AudioManager.printStatus() soundChannels: " + std::to_string(s.actives.size()));
}

int AudioManager::activeCount() { return static_cast<int>(state().actives.size()); }
