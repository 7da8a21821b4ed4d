#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Resampler.h"

struct mpg123_handle_struct;

namespace plat {

// Incremental MP3 decoding (libmpg123) from a file or from bytes in memory, delivering
// stereo float frames at the mixer's rate whatever the file's own rate and channel count.
class Mp3Stream {
public:
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    // Null with *error set when the data holds no decodable MPEG audio.
    static std::unique_ptr<Mp3Stream> openFile(const std::string& path, std::string* error);
    static std::unique_ptr<Mp3Stream> openBytes(Bytes bytes, std::string* error);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Appends about `frames` decoded frames (a little more or less) to `out`; returns the
    // number appended. 0 means the end was reached (see failed()).
    size_t decode(std::vector<float>& out, size_t frames);
    bool atEnd() const { return atEnd_; }
    // Decoding stopped on broken data rather than at the normal end.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Goes back to `ms` from the start (0 for the start); false when the data cannot seek.
    bool seekMs(double ms);
    // Length from the file's own tables or its size; an estimate for files without them.
    double lengthMs();
    int sourceRate() const { return rate_; }

private:
    Mp3Stream();
    bool start(std::string* error);
    bool readFormat();

    mpg123_handle_struct* mh_ = nullptr;
    Bytes bytes_;
    struct MemoryReader;
    std::unique_ptr<MemoryReader> reader_;
    int rate_ = 0;
    int channels_ = 2;
    Resampler resampler_;
    std::vector<float> raw_;
    std::vector<float> stereo_;
    bool atEnd_ = false;
    std::string error_;
};

} // namespace plat
