#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/Channel.h"
#include "platform/audio/Sound.h"

namespace plat {

// Mixes the playing channels into stereo 32-bit float at 44,100 Hz.
//
// render() may run on the audio thread (AudioDevice) or anywhere a test or tool wants the
// output without a device. Everything the game sees happens inside pump(), which the app
// calls on the main thread once per frame: end events, and the requests of generated sounds
// for more frames. The audio thread never runs game code.
//
// Pan law (balance): the side the sound is panned away from is attenuated linearly, the
// other is left alone: left gain = 1 - max(pan, 0), right gain = 1 + min(pan, 0). Pan 0
// leaves both sides at full level. Each side's gain is volume x pan gain x global volume
// x global pan gain.
class Mixer {
public:
    static constexpr int kRate = Sound::kRate;
    // Like the runtime the game was written for: play() gives no channel beyond this many.
    static constexpr size_t kMaxChannels = 32;
    // Volume and pan changes reach their new value over this many frames (about 5.8 ms).
    static constexpr size_t kRampFrames = 256;
    // How far ahead generated sounds are asked for frames (about 140 ms).
    static constexpr size_t kDefaultGeneratedLead = 6144;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts `sound` at startMs, played `loops` times in all (0 and 1 both play it once),
    // at volume 0..1 and pan -1..1. Null when all channels are busy, or when a stream's file
    // can no longer be opened. Generated sounds ignore startMs and loops.
    ChannelPtr play(const SoundPtr& sound, double startMs = 0, int loops = 0, float volume = 1, float pan = 0);

    // Fills `frames` interleaved stereo frames (silence when nothing plays), clipped to -1..1.
    void render(float* out, size_t frames);
    // Main thread, once per frame: asks generated sounds for blocks, then sends end events.
    void pump();

    // The volume of everything, 0..1.
    void setGlobalVolume(float v);
    float globalVolume() const { return global_.load(std::memory_order_relaxed); }
    // A pan over everything, by the same law, on top of each channel's own (0: none).
    void setGlobalPan(float pan);
    float globalPan() const { return globalPan_.load(std::memory_order_relaxed); }
    // Stops every channel; none of them sends an end event.
    void stopAll();
    // Channels neither finished nor stopped.
    size_t playingCount() const;
    uint64_t framesRendered() const { return rendered_.load(std::memory_order_relaxed); }

    // Frames that generated sounds are kept ahead by (main thread). Larger survives longer
    // main-thread stalls; smaller reacts faster to what the game writes.
    void setGeneratedLead(size_t frames) { lead_ = std::max<size_t>(frames, SampleBlock::kMinFrames); }
    size_t generatedLead() const { return lead_; }

    // Without a device the mixer decodes streams itself inside render(), so offline output is
    // the same on every run. A device turns this off and calls serviceStreams() from its own
    // decoder thread instead, keeping file reads out of the audio callback.
    void setInlineDecoding(bool on) { inlineDecoding_.store(on, std::memory_order_relaxed); }
    void serviceStreams();

    static void panGains(float pan, float* left, float* right);

private:
    static constexpr size_t kChunk = 1024;
    void mixChannel(Channel& ch, float* out, size_t frames, float global, float globalLeft, float globalRight);

    mutable std::mutex mutex_;
    std::vector<ChannelPtr> channels_; // guarded by mutex_
    std::vector<float> scratch_;       // render only, guarded by mutex_
    std::atomic<float> global_{1};
    std::atomic<float> globalPan_{0};
    std::atomic<bool> inlineDecoding_{true};
    std::atomic<uint64_t> rendered_{0};
    size_t lead_ = kDefaultGeneratedLead;
};

} // namespace plat
