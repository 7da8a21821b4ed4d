/*
 * Builds the three kinds of sound and reads frames back from them. load() reads a file and passes
 * its bytes to decode(), which picks WAV or MP3, brings the result to 44,100 Hz and ends in
 * fromFrames(). openStream() keeps only the path and a length, so extract() has to open the file
 * again.
 */
#include "platform/audio/Sound.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/Mp3Stream.h"
#include "platform/audio/Resampler.h"
#include "platform/core/FileBytes.h"
#include "platform/audio/WavDecoder.h"

namespace plat {

namespace {

// Sounds loaded whole are short effects and tracks of a few minutes.
constexpr size_t MAX_SOUND_FILE_BYTES = 64u << 20;

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return FileBytes::read(path, MAX_SOUND_FILE_BYTES, &out, error) == FileBytes::Status::Ok;
}

// Each call asks for 65,536 frames, and 0 means the end, whether normal or through broken data.
bool decodeMp3(Mp3Stream& s, std::vector<float>& out, std::string* error) {
    while (s.decode(out, 1 << 16) > 0) {
    }
    // A damaged tail still leaves the part that decoded; nothing at all is a failure.
    if (out.empty()) {
        if (error) *error = s.failed() ? "MP3: " + s.error() : "MP3: no audio frames";
        return false;
    }
    return true;
}

} // namespace

SoundPtr Sound::fromFrames(std::vector<float> stereo) {
    SoundPtr s(new Sound(Kind::Samples));
    s->samples_ = std::make_shared<const SampleFrames>(std::move(stereo));
    // The vector has been moved away by now, and an odd last sample dropped, so the count comes
    // from the stored frames.
    s->frameCount_ = s->samples_->frames();
    return s;
}

SoundPtr Sound::decode(const std::vector<uint8_t>& bytes, std::string* error) {
    std::vector<float> frames;
    if (WavDecoder::looksLikeWav(bytes.data(), bytes.size())) {
        WavDecoder::Result wav;
        if (!WavDecoder::decode(bytes.data(), bytes.size(), wav, error)) return nullptr;
        Resampler r(wav.rate, kRate);
        if (r.passthrough()) {
            frames = std::move(wav.stereo);
        } else {
            r.process(wav.stereo.data(), wav.stereo.size() / 2, frames);
            // process() holds back the outputs that need a following input frame; flush() adds
            // them. 1000 frames at 22,050 Hz become 2000 only with this call.
            r.flush(frames);
        }
    } else {
        // The MP3 reader shares ownership of its data, so the caller's bytes are copied first.
        auto shared = std::make_shared<const std::vector<uint8_t>>(bytes);
        std::string why;
        auto mp3 = Mp3Stream::openBytes(shared, &why);
        if (!mp3) {
            if (error) *error = "not a WAV or MP3 sound (" + why + ")";
            return nullptr;
        }
        if (!decodeMp3(*mp3, frames, error)) return nullptr;
    }
    return fromFrames(std::move(frames));
}

SoundPtr Sound::load(const std::string& path, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes, error)) return nullptr;
    std::string why;
    SoundPtr s = decode(bytes, &why);
    if (!s && error) *error = path + ": " + why;
    if (s) s->path_ = path;
    return s;
}

SoundPtr Sound::openStream(const std::string& path, std::string* error) {
    // Opened to prove that the file decodes and to get its length; this decoder is dropped on
    // return.
    auto mp3 = Mp3Stream::openFile(path, error);
    if (!mp3) return nullptr;
    SoundPtr s(new Sound(Kind::Stream));
    s->path_ = path;
    double ms = mp3->lengthMs();
    // An unknown length arrives as -1 and becomes 0 frames; 1500 ms becomes 66,150.
    s->frameCount_ = ms > 0 ? size_t(ms * kRate / 1000.0) : 0;
    return s;
}

SoundPtr Sound::generated() { return SoundPtr(new Sound(Kind::Generated)); }

size_t Sound::extract(float* dst, size_t frames, size_t startFrame) const {
    if (kind_ == Kind::Samples) {
        size_t have = samples_->frames();
        if (startFrame >= have) return 0;
        size_t n = std::min(frames, have - startFrame);
        samples_->copy(dst, startFrame, n);
        return n;
    }
    if (kind_ == Kind::Stream) {
        auto mp3 = Mp3Stream::openFile(path_, nullptr);
        if (!mp3) return 0;
        std::vector<float> buf;
        size_t skipped = 0, copied = 0;
        while (copied < frames) {
            buf.clear();
            size_t n = mp3->decode(buf, 8192);
            if (n == 0) break;
            size_t from = 0;
            // Skips by decoding from the beginning and discarding. With startFrame 10,000 and
            // blocks of 8192 frames, the first block is dropped whole and the second is used from
            // frame 1808.
            if (skipped < startFrame) {
                from = std::min(n, startFrame - skipped);
                skipped += from;
            }
            size_t take = std::min(n - from, frames - copied);
            std::memcpy(dst + copied * 2, buf.data() + from * 2, take * 2 * sizeof(float));
            copied += take;
        }
        return copied;
    }
    return 0;
}

} // namespace plat
