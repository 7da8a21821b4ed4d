#pragma once
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/Mixer.h"

namespace plat {

// The SDL audio device, fed by a Mixer from SDL's audio thread. A small decoder thread keeps
// the mixer's streams decoded ahead so that the audio callback only mixes. The app still
// calls mixer->pump() on the main thread each frame:
//
//   auto mixer = std::make_shared<plat::Mixer>();
//   plat::AudioDevice device(mixer);
//   if (!device.open(&error)) log(error);   // no output: the game goes on silently
//   auto hook = app.pump.scoped([mixer] { mixer->pump(); });
class AudioDevice {
public:
    explicit AudioDevice(std::shared_ptr<Mixer> mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output (44,100 Hz stereo float; SDL converts when the hardware differs)
    // and starts playing. False with *error set when there is no usable device.
    bool open(std::string* error);
    // Stops the callback and the decoder; channels stay as they are and may be rendered offline.
    void close();
    bool isOpen() const { return device_ != 0; }
    const std::string& driverName() const { return driver_; }
    const std::shared_ptr<Mixer>& mixer() const { return mixer_; }

    // Frames per callback that SDL is asked for (about 23 ms).
    static constexpr int kCallbackFrames = 1024;

private:
    static void SDLCALL callback(void* self, Uint8* stream, int len);
    void decodeLoop();

    std::shared_ptr<Mixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
    std::string driver_;
    std::thread decoder_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopDecoder_ = false; // guarded by wakeMutex_
};

} // namespace plat
