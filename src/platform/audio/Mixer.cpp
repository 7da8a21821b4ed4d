/*
 * Keeps the list of playing channels and sums them into the output. play() adds a channel,
 * render() pulls samples from its source on the audio thread, and pump() on the main thread feeds
 * generated sounds, removes channels that are done and sends their end signals. mutex_ guards the
 * list, so slots and stream decoding run outside it to keep the audio thread from waiting on them.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/GeneratedSource.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/SampleSource.h"
#include "platform/audio/StreamSource.h"

namespace plat {

Mixer::Mixer() : scratch_(kChunk * 2) { channels_.reserve(kMaxChannels * 2); }

// Only the side panned away from is lowered: 0 gives 1 and 1, while 0.5 gives left 0.5 and right
// 1.
void Mixer::panGains(float pan, float* left, float* right) {
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    *left = 1.0f - std::max(pan, 0.0f);
    *right = 1.0f + std::min(pan, 0.0f);
}

ChannelPtr Mixer::play(const SoundPtr& sound, double startMs, int loops, float volume, float pan) {
    if (!sound) return nullptr;
    // Stopped and finished channels stay in the list until the next pump() but don't count towards
    // the limit.
    if (playingCount() >= kMaxChannels) return nullptr;
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;

    std::shared_ptr<VoiceSource> source;
    switch (sound->kind()) {
    case Sound::Kind::Samples: {
        double start = std::round(startMs * kRate / 1000.0);
        // Compared as doubles before the cast, because a huge start would not fit size_t. A start
        // past the end becomes the frame count; 500 ms at 44,100 Hz is frame 22050.
        size_t startFrame = start >= double(sound->frameCount()) ? sound->frameCount() : size_t(start);
        source = std::make_shared<SampleSource>(sound->samples(), startFrame, loops);
        break;
    }
    case Sound::Kind::Stream: {
        auto stream = Mp3Stream::openFile(sound->path(), nullptr);
        if (!stream) return nullptr;
        source = std::make_shared<StreamSource>(std::move(stream), startMs, loops);
        break;
    }
    case Sound::Kind::Generated:
        source = std::make_shared<GeneratedSource>(sound, lead_);
        break;
    }

    // Channel's constructor is private and Mixer is its friend, so std::make_shared could not call
    // it.
    ChannelPtr ch(new Channel(std::move(source), volume, pan));
    std::lock_guard<std::mutex> lock(mutex_);
    channels_.push_back(ch);
    return ch;
}

size_t Mixer::playingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_t(std::count_if(channels_.begin(), channels_.end(), [](const ChannelPtr& c) { return c->playing(); }));
}

void Mixer::setGlobalVolume(float v) {
    global_.store(std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::setGlobalPan(float pan) {
    globalPan_.store(std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : channels_) c->stop();
}

void Mixer::render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        float global = global_.load(std::memory_order_relaxed);
        float gl, gr;
        panGains(globalPan_.load(std::memory_order_relaxed), &gl, &gr);
        // Works in pieces because scratch_ holds kChunk frames of one channel at a time.
        for (size_t done = 0; done < frames; done += kChunk) {
            size_t n = std::min(kChunk, frames - done);
            for (auto& c : channels_)
                if (c->playing()) mixChannel(*c, out + done * 2, n, global, gl, gr);
        }
    }
    // Limits the finished sum, not each channel, so loud channels can still cancel each other out.
    for (size_t i = 0; i < frames * 2; ++i) {
        float v = out[i];
        out[i] = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v == v ? v : 0.0f; // NaN becomes silence
    }
    rendered_.fetch_add(frames, std::memory_order_relaxed);
}

void Mixer::mixChannel(Channel& ch, float* out, size_t frames, float global, float globalLeft, float globalRight) {
    VoiceSource& src = *ch.source_;
    // Covers rendering without a decoder thread; AudioDevice turns this off while it is open.
    if (inlineDecoding_.load(std::memory_order_relaxed) && src.needsDecoding()) src.serviceDecode();
    bool ended = false;
    size_t got = src.read(scratch_.data(), frames, &ended);

    float pl, pr;
    panGains(ch.pan(), &pl, &pr);
    float v = ch.volume() * global;
    float tl = v * pl * globalLeft, tr = v * pr * globalRight;
    if (got > 0 && !ch.sounded_) {
        // The first frames start at the requested level: nothing to glide from.
        ch.gainLeft_ = tl;
        ch.gainRight_ = tr;
        ch.sounded_ = true;
    }
    // A changed level is reached in equal steps over kRampFrames: from 1 to 0.5, each frame takes
    // off 0.5 / kRampFrames. If fewer frames arrive, the next call starts a new ramp from the gain
    // reached.
    size_t ramp = (ch.gainLeft_ != tl || ch.gainRight_ != tr) ? kRampFrames : 0;
    float dl = ramp ? (tl - ch.gainLeft_) / float(ramp) : 0;
    float dr = ramp ? (tr - ch.gainRight_) / float(ramp) : 0;
    const float* s = scratch_.data();
    for (size_t i = 0; i < got; ++i) {
        if (i < ramp) {
            ch.gainLeft_ += dl;
            ch.gainRight_ += dr;
            // Setting the target exactly removes rounding error, which would otherwise start
            // another ramp on the next call.
            if (i + 1 == ramp) {
                ch.gainLeft_ = tl;
                ch.gainRight_ = tr;
            }
        }
        out[2 * i] += s[2 * i] * ch.gainLeft_;
        out[2 * i + 1] += s[2 * i + 1] * ch.gainRight_;
    }
    if (ended) ch.finished_.store(true, std::memory_order_release);
}

void Mixer::pump() {
    std::vector<ChannelPtr> live, ended, dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live.reserve(channels_.size());
        for (auto& c : channels_) {
            // Stopped channels enter neither list, so they vanish without an end signal.
            if (c->stopped()) continue;
            (c->finished() ? ended : live).push_back(c);
        }
        // Dropped channels are released below, on the main thread and outside the lock.
        dropped.swap(channels_);
        channels_ = live;
    }
    dropped.clear();
    // Checked again because a slot run for an earlier channel may have stopped this one. Slots may
    // also call play(), which takes mutex_ and would deadlock if it were still held.
    for (auto& c : live)
        if (c->playing()) c->source_->serviceMain();
    for (auto& c : ended) {
        if (c->endSent_ || c->stopped()) continue;
        c->endSent_ = true;
        c->ended.emit();
    }
}

// The copied pointers keep a source alive even if pump() drops its channel during the decode.
void Mixer::serviceStreams() {
    std::vector<std::shared_ptr<VoiceSource>> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : channels_)
            if (c->playing() && c->source_->needsDecoding()) work.push_back(c->source_);
    }
    for (auto& s : work) s->serviceDecode();
}

} // namespace plat
