#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SampleBlock.h"
#include "platform/audio/SampleFrames.h"
#include "platform/core/Signal.h"

namespace plat {

class Sound;
using SoundPtr = std::shared_ptr<Sound>;

// Something the mixer can play: decoded samples in memory, an MP3 file decoded while it
// plays, or a generated sound that asks for blocks of frames. All frames are stereo 32-bit
// float at 44,100 Hz. A playing channel keeps what it needs, so a Sound may go away while
// it plays.
class Sound {
public:
    enum class Kind { Samples, Stream, Generated };
    static constexpr int kRate = 44100;

    // Interleaved stereo frames at 44,100 Hz.
    static SoundPtr fromFrames(std::vector<float> stereo);
    // WAV (16-bit PCM or 32-bit float) or MP3 bytes, decoded whole. Null with *error set when
    // the bytes cannot be decoded.
    static SoundPtr decode(const std::vector<uint8_t>& bytes, std::string* error);
    static SoundPtr load(const std::string& path, std::string* error);
    // An MP3 file played from the file as it is decoded; each play reads the file anew.
    // Null with *error set when the file cannot be opened or holds no MPEG audio.
    static SoundPtr openStream(const std::string& path, std::string* error);
    // A sound with no samples: each channel playing it asks sampleData for blocks.
    static SoundPtr generated();

    Kind kind() const { return kind_; }
    // Frames of the sound (an estimate for a stream; 0 for a generated sound).
    size_t frameCount() const { return frameCount_; }
    double lengthMs() const { return double(frameCount_) * 1000.0 / kRate; }

    // Copies up to `frames` frames from `startFrame` on into dst (2 floats a frame) and
    // returns how many there were. A stream is decoded from its file for this.
    size_t extract(float* dst, size_t frames, size_t startFrame = 0) const;

    // Samples: the decoded frames. Null for the other kinds.
    std::shared_ptr<const SampleFrames> samples() const { return samples_; }
    const std::string& path() const { return path_; }

    // Generated sounds: emitted on the main thread (in Mixer::pump) when a channel wants more;
    // the slot writes 2048 to 8192 frames into the block. With no slot nothing is written,
    // and the sound ends.
    Signal<SampleBlock&> sampleData;

private:
    explicit Sound(Kind kind) : kind_(kind) {}

    Kind kind_;
    size_t frameCount_ = 0;
    std::shared_ptr<const SampleFrames> samples_;
    std::string path_;
};

} // namespace plat
