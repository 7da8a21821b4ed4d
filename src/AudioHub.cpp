/*
 * Keeps the game's audio state in one lazily made State that the static methods share, so callers
 * hold no object. Effects and music go through two managers that init fetches; until then effect
 * calls return silently and playMusic prints a message. The engine works differently: runEngine
 * eases the thrust and builds the sound when there is none, and the sound's sample requests then
 * reach fillEngineBlock, which reads the thrust to choose its pace. stopGameSounds drops the
 * engine and effects but leaves the music playing.
 */
#include "AudioHub.h"

#include <random>

#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"
#include "util/misc/EmbeddedSounds.h"
#include "util/misc/PruvGameUtil.h"

struct AudioHub::State {
    std::shared_ptr<AudioManagerV2> sfx;
    std::shared_ptr<AudioManagerV2> music;
    plat::ChannelPtr musicChannel;
    bool soundEnabled = true;
    bool musicEnabled = true;
    bool inited = false;

    // The engine: its decoded sample and read position, the generated sound and its channel.
    std::shared_ptr<const plat::SampleFrames> engineSamples;
    size_t enginePos = 0; // in frames
    plat::SoundPtr engineSampleData;
    plat::Connection engineRequests;
    plat::ChannelPtr engineChannel;
    double thrust = 0;
    // Adds up the thrust per output frame; passing 1 skips one source frame.
    double pitchPhase = 0;

    // In milliseconds, as GameServices::nowMs() gives them.
    double lastCarHitFloorSfx = 0;
    // Looping effects by name, kept so that they can be adjusted or stopped later.
    std::map<std::string, plat::ChannelPtr> soundMap;

    // When empty, random() draws from rng instead.
    std::function<double()> random;
    std::mt19937 rng{std::random_device{}()};
};

// The holder is allocated once and never freed, so the hub can still be used while other statics
// are destroyed at exit.
std::unique_ptr<AudioHub::State>& AudioHub::slot() {
    static auto* s = new std::unique_ptr<AudioHub::State>();
    return *s;
}

// Makes the State on first use, so switches and the random source can be set before init, and
// again after resetForTests.
AudioHub::State& AudioHub::state() {
    auto& s = slot();
    if (!s) s = std::make_unique<State>();
    return *s;
}

void AudioHub::resetForTests() {
    slot().reset();
    AudioManagerV2::resetForTests();
}

double AudioHub::random() {
    State& s = state();
    if (s.random) return s.random();
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.rng);
}

void AudioHub::setRandom(std::function<double()> random) { state().random = std::move(random); }

void AudioHub::init() {
    State& s = state();
    // A repeated call must not reset the thrust of a running engine.
    if (s.inited) return;
    s.inited = true;
    AudioManagerV2::initDefaultManagers();
    s.sfx = AudioManagerV2::getManagerSfx();
    s.music = AudioManagerV2::getManagerMusic();
    s.thrust = 0;
}

bool AudioHub::inited() { return state().inited; }

bool AudioHub::soundEnabled() { return state().soundEnabled; }

void AudioHub::setSoundEnabled(bool on) {
    State& s = state();
    if (on == s.soundEnabled) return;
    s.soundEnabled = on;
    if (s.sfx) s.sfx->applyVolumeMultiplier(on ? 1 : 0);
    // Until the next runEngine brings it back into its range.
    if (s.engineChannel) s.engineChannel->setTransform(on ? 1.0f : 0.0f, 0.0f);
}

bool AudioHub::musicEnabled() { return state().musicEnabled; }

void AudioHub::setMusicEnabled(bool on) {
    State& s = state();
    if (on == s.musicEnabled) return;
    s.musicEnabled = on;
    if (s.music) s.music->applyVolumeMultiplier(on ? 1 : 0);
}

void AudioHub::playMusic() {
    State& s = state();
    if (!s.music) {
        Debug::print("AudioHub.playMusic() - audio is not initialised", "FF3333");
        return;
    }
    // Takes the old channel out of the state first, so the fade works on that track while
    // musicChannel is free for the new one.
    if (plat::ChannelPtr old = std::move(s.musicChannel)) {
        s.musicChannel = nullptr;
        std::weak_ptr<AudioManagerV2> music = s.music;
        std::weak_ptr<plat::Channel> weak = old;
        // Weak references, so a pending fade keeps neither the manager nor the channel alive; if
        // either is gone there is nothing to stop.
        auto stop = [music, weak] {
            auto m = music.lock();
            auto ch = weak.lock();
            if (m && ch) m->stopSound(ch);
        };
        plat::Tweener* tweener = GameServices::tweener();
        if (tweener) {
            plat::TweenOptions opts;
            opts.onComplete = stop;
            // When the tween cannot be started, the old track is stopped at once; otherwise it
            // would go on under the new one.
            if (!tweener->to(std::weak_ptr<plat::Tweenable>(old), MUSIC_FADE_SECONDS, {{"volume", 0.0}}, opts)) stop();
        } else {
            stop();
        }
    }
    // Truncation gives 0 to 8: a draw of 0.5 makes 4.5, so track 4.
    int n = static_cast<int>(random() * MUSIC_TRACKS);
    if (n < 0 || n >= MUSIC_TRACKS) n = 0; // a random source outside [0, 1)
    s.musicChannel = s.music->streamSound("assets/s" + std::to_string(n) + ".mp3", MUSIC_VOLUME, 0, MUSIC_LOOPS);
}

void AudioHub::runEngine(double throttle, double volume) {
    State& s = state();
    // A tenth of the target is random, so the pitch wavers even at a steady throttle: full
    // throttle aims between 0.9 and 1.0, none between 0 and 0.1.
    double target = throttle * 0.9 + random() * 0.1;
    // It falls faster than it rises.
    s.thrust += (target - s.thrust) * (target > s.thrust ? 0.2 : 0.4);
    // Tests the sound, not the channel, so a failed play is not tried again on every call.
    if (!s.engineSampleData) startEngine();
    double v = PruvGameUtil::limitToRange(volume, 0.1, 0.4);
    // Must follow the clamp, which would lift 0 back to 0.1.
    if (!s.soundEnabled) v = 0;
    if (s.engineChannel) s.engineChannel->setTransform(float(v), 0.0f);
}

void AudioHub::startEngine() {
    State& s = state();
    plat::SoundPtr sample = EmbeddedSounds::get("sfxEngineLow");
    s.engineSamples = sample ? sample->samples() : nullptr;
    s.enginePos = 0;
    s.engineSampleData = plat::Sound::generated();
    // Connected before play, so the first block requested already has a handler.
    s.engineRequests = s.engineSampleData->sampleData.scoped([](plat::SampleBlock& block) { fillEngineBlock(block); });
    const auto& mixer = GameServices::mixer();
    s.engineChannel = mixer ? mixer->play(s.engineSampleData) : nullptr;
    if (!s.engineChannel) Debug::print("AudioHub.startEngine() - no channel for the engine sound", "FF3333");
}

// Each output frame moves one source frame on, plus one more whenever pitchPhase passes 1, so the
// pace is about 1 + thrust. At a thrust of 0.25, every four output frames use up five source
// frames. With at most one skip per frame, the pace cannot exceed double. Positions wrap at the
// sample's end, which loops it.
void AudioHub::fillEngineBlock(plat::SampleBlock& block) {
    State& s = state();
    const plat::SampleFrames* samples = s.engineSamples.get();
    const size_t n = samples ? samples->frames() : 0;
    for (int i = 0; i < ENGINE_BLOCK_FRAMES; ++i) {
        if (n == 0) {
            block.writeFrame(0, 0); // no sample: silence, but the sound keeps going
            continue;
        }
        s.pitchPhase += s.thrust;
        if (s.pitchPhase > 1) {
            s.enginePos = (s.enginePos + 1) % n;
            s.pitchPhase -= 1;
        }
        if (s.enginePos >= n) s.enginePos = 0;
        float left = 0, right = 0;
        samples->frame(s.enginePos, &left, &right);
        block.writeFrame(left, right);
        s.enginePos = (s.enginePos + 1) % n;
    }
}

void AudioHub::playDustFriction(bool on, double volume) {
    State& s = state();
    if (!s.soundEnabled || !s.sfx) return;
    auto it = s.soundMap.find("dust");
    if (on) {
        // A null channel counts as not playing, so a failed start is tried again on the next call.
        if (it == s.soundMap.end() || !it->second) s.soundMap["dust"] = s.sfx->playSoundClass("sfxDustScratch", volume, 0, 99999);
    } else if (it != s.soundMap.end()) {
        s.sfx->stopSound(it->second);
        s.soundMap.erase(it);
    }
    // Looked up again because the branches above may have added or erased the entry.
    it = s.soundMap.find("dust");
    if (it != s.soundMap.end() && it->second) it->second->setTransform(float(volume), 0.0f);
}

void AudioHub::playCarHitFloor() {
    State& s = state();
    if (!s.soundEnabled || !s.sfx) return;
    double now = GameServices::nowMs();
    // Only a puff that plays restarts the 100 ms gap: after one at 1000, a hit at 1060 is dropped
    // and one at 1110 is heard.
    if (now - s.lastCarHitFloorSfx > 100) {
        s.sfx->playSoundClass("sfxDustPoff", 0.1 + random() * 0.2, 0, 0);
        s.lastCarHitFloorSfx = now;
    }
}

void AudioHub::playExplosion() {
    State& s = state();
    if (!s.soundEnabled || !s.sfx) return;
    s.sfx->playSoundClass("sfxExplosion", 0.35 + random() * 0.2, 0, 0);
}

void AudioHub::playCountDown(int n) {
    State& s = state();
    if (!s.soundEnabled || !s.sfx) return;
    // Numbers above zero share one blip; zero or less gets the other.
    if (n > 0) s.sfx->playSoundClass("sfxBlip2", 0.4, -0.5, 0);
    else s.sfx->playSoundClass("sfxBlip1", 0.5, 0.5, 0);
}

// Thrust and pitchPhase are kept, so a rebuilt engine resumes from the last pitch.
void AudioHub::stopGameSounds() {
    State& s = state();
    if (s.engineSampleData) {
        if (s.engineChannel) s.engineChannel->stop();
        s.engineRequests.reset();
        s.engineSampleData.reset();
        s.engineChannel.reset();
        s.engineSamples.reset();
        s.enginePos = 0;
    }
    if (s.sfx) s.sfx->stopAll();
    // Without this, the next playDustFriction would adjust a stopped channel instead of starting a
    // new one.
    s.soundMap.clear();
}

const plat::ChannelPtr& AudioHub::musicChannel() { return state().musicChannel; }
const plat::ChannelPtr& AudioHub::engineChannel() { return state().engineChannel; }
plat::ChannelPtr AudioHub::soundMapChannel(const std::string& name) {
    auto& m = state().soundMap;
    // find, because indexing would insert an empty entry for an unknown name.
    auto it = m.find(name);
    return it != m.end() ? it->second : nullptr;
}
const plat::SoundPtr& AudioHub::engineSound() { return state().engineSampleData; }
bool AudioHub::hasEngineSound() { return state().engineSampleData != nullptr; }
double AudioHub::thrust() { return state().thrust; }
void AudioHub::setThrust(double t) { state().thrust = t; }
double AudioHub::pitchPhase() { return state().pitchPhase; }
void AudioHub::setPitchPhase(double p) { state().pitchPhase = p; }
