/*
 * Connects a Mixer to SDL's output and runs the thread that decodes its streams ahead. open()
 * prepares the mixer and starts the decoder before it lets the callback run; close() undoes this
 * in the opposite order. The mixer is shared by both threads, while wakeMutex_ covers just the
 * decoder's stop flag.
 */
#include "platform/audio/AudioDevice.h"

#include <chrono>

namespace plat {

AudioDevice::AudioDevice(std::shared_ptr<Mixer> mixer) : mixer_(mixer ? std::move(mixer) : std::make_shared<Mixer>()) {}

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(std::string* error) {
    if (isOpen()) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
            return false;
        }
        // Remembers that this object started SDL audio, so that a failed open() or close() shuts
        // it down only in that case.
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) *error = std::string("audio: cannot open the output device: ") + SDL_GetError();
        if (subsystemStarted_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemStarted_ = false;
        }
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";

    // Generated sounds must stay a few callbacks ahead, however large SDL made them.
    size_t minLead = size_t(have.samples) * 3;
    // With 1024 frames per callback this asks for 3072. The lead is only ever raised, and a
    // generated source copies it when it is made.
    if (mixer_->generatedLead() < minLead) mixer_->setGeneratedLead(minLead);
    mixer_->setInlineDecoding(false);
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        stopDecoder_ = false;
    }
    decoder_ = std::thread([this] { decodeLoop(); });
    // SDL opens devices paused; playback starts here, once the decoder is running.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ != 0) {
        // Returns only once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (decoder_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            // Set under the mutex so the decoder cannot check the flag, miss the notification and
            // then sleep out its full wait.
            stopDecoder_ = true;
        }
        wake_.notify_all();
        decoder_.join();
    }
    mixer_->setInlineDecoding(true);
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SDLCALL AudioDevice::callback(void* self, Uint8* stream, int len) {
    auto* dev = static_cast<AudioDevice*>(self);
    // len counts bytes, and a stereo float frame takes 8: 8192 bytes are 1024 frames.
    size_t frames = size_t(len) / (2 * sizeof(float));
    dev->mixer_->render(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::decodeLoop() {
    std::unique_lock<std::mutex> lock(wakeMutex_);
    while (!stopDecoder_) {
        // Decoding runs unlocked, so close() can set the flag meanwhile; join() then waits for the
        // current pass to end.
        lock.unlock();
        mixer_->serviceStreams();
        lock.lock();
        // Streams hold about 0.75 s ahead; topping them up every 10 ms is plenty.
        wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopDecoder_; });
    }
}

} // namespace plat
