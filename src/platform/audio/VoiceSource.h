#pragma once
#include <cstddef>

namespace plat {

// Where a channel's frames come from. read() runs on the audio thread and must neither
// lock for long nor allocate; the upkeep calls run elsewhere, as their names say.
class VoiceSource {
public:
    virtual ~VoiceSource() = default;

    // Writes up to `frames` stereo frames; returns how many. Sets *ended once nothing more
    // will ever come (a short count without it means the source is waiting for data).
    virtual size_t read(float* out, size_t frames, bool* ended) = 0;
    // Position in the sound, in frames (any thread).
    virtual double positionFrames() const = 0;

    // Main thread, once per pump: may call game code (generated sounds).
    virtual void serviceMain() {}
    // Decoder side (the device's feeder thread, or the mixer itself when rendering offline).
    virtual void serviceDecode() {}
    virtual bool needsDecoding() const { return false; }
};

} // namespace plat
