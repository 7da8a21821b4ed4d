/*
 * Turns MPEG audio into 44,100 Hz stereo floats through an mpg123 handle. openFile() and
 * openBytes() go in the same order: start() creates the handle and sets the formats it may
 * deliver, the input is attached, then readFormat() sets the rate, channel count and resampler
 * that decode() relies on. decode() pulls raw samples, copies mono to both sides and sends them
 * through the resampler into the caller's vector. Once atEnd_ is set it appends nothing until
 * seekMs() clears it.
 */
#include "platform/audio/Mp3Stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/FileBytes.h"

namespace plat {

namespace {

constexpr int kOutRate = 44100;

// Streams may be opened on several threads: call_once lets one do the set-up while the others wait
// for it to finish.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

// The library is given this object's address as its handle, so the object must stay in place as
// long as mh_ is open.
struct Mp3Stream::MemoryReader {
    Bytes bytes;
    size_t pos = 0;

    static mpg123_ssize_t read(void* h, void* buf, size_t n) {
        auto* r = static_cast<MemoryReader*>(h);
        // seek() refuses positions outside 0..size, so this cannot wrap. At the end k is 0, which
        // the library takes as end of file.
        size_t left = r->bytes->size() - r->pos;
        size_t k = std::min(n, left);
        if (k) std::memcpy(buf, r->bytes->data() + r->pos, k);
        r->pos += k;
        return static_cast<mpg123_ssize_t>(k);
    }
    static off_t seek(void* h, off_t offset, int whence) {
        auto* r = static_cast<MemoryReader*>(h);
        off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? off_t(r->pos) : off_t(r->bytes->size());
        off_t to = base + offset;
        if (to < 0 || to > off_t(r->bytes->size())) return -1;
        r->pos = size_t(to);
        return to;
    }
};

Mp3Stream::Mp3Stream() : resampler_(kOutRate, kOutRate) {}

Mp3Stream::~Mp3Stream() {
    // mh_ is null when start() failed. The handle is closed here, in the body, because members
    // such as reader_, which it may still point to, are destroyed afterwards.
    if (mh_) {
        mpg123_close(mh_);
        mpg123_delete(mh_);
    }
}

std::unique_ptr<Mp3Stream> Mp3Stream::openFile(const std::string& path, std::string* error) {
    // The library opens the file itself: a FIFO would block it, a device feed it for ever.
    if (!FileBytes::isRegularFile(path, error)) return nullptr;
    std::unique_ptr<Mp3Stream> s(new Mp3Stream());
    if (!s->start(error)) return nullptr;
    if (mpg123_open(s->mh_, path.c_str()) != MPG123_OK) {
        if (error) *error = "cannot open " + path + ": " + mpg123_strerror(s->mh_);
        return nullptr;
    }
    if (!s->readFormat()) {
        if (error) *error = path + " holds no MPEG audio";
        return nullptr;
    }
    return s;
}

std::unique_ptr<Mp3Stream> Mp3Stream::openBytes(Bytes bytes, std::string* error) {
    if (!bytes || bytes->empty()) {
        if (error) *error = "no data";
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> s(new Mp3Stream());
    if (!s->start(error)) return nullptr;
    s->bytes_ = bytes;
    s->reader_ = std::make_unique<MemoryReader>();
    s->reader_->bytes = std::move(bytes);
    if (mpg123_replace_reader_handle(s->mh_, &MemoryReader::read, &MemoryReader::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(s->mh_, s->reader_.get()) != MPG123_OK) {
        if (error) *error = std::string("cannot read the data: ") + mpg123_strerror(s->mh_);
        return nullptr;
    }
    if (!s->readFormat()) {
        if (error) *error = "the data holds no MPEG audio";
        return nullptr;
    }
    return s;
}

bool Mp3Stream::start(std::string* error) {
    initLibrary();
    int err = MPG123_OK;
    mh_ = mpg123_new(nullptr, &err);
    if (!mh_) {
        if (error) *error = std::string("mpg123: ") + mpg123_plain_strerror(err);
        return false;
    }
    mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Only 32-bit float, in every rate the library knows; our own resampler does the rest.
    mpg123_format_none(mh_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return true;
}

bool Mp3Stream::readFormat() {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
        encoding != MPG123_ENC_FLOAT_32)
        return false;
    // rate_ starts at 0, so the first format always sets the resampler; later a change of channel
    // count alone keeps it.
    if (rate != rate_) resampler_ = Resampler(int(rate), kOutRate);
    rate_ = int(rate);
    channels_ = channels;
    return true;
}

size_t Mp3Stream::decode(std::vector<float>& out, size_t frames) {
    size_t before = out.size();
    int idle = 0; // reads in a row that gave nothing: broken data must not spin forever
    // The target is checked between reads, so a call can overshoot: asked for 4096 frames at
    // 22,050 Hz, one full stereo read of 4096 frames already yields 8190.
    while (!atEnd_ && out.size() - before < frames * 2) {
        raw_.resize(4096 * 2);
        size_t bytes = 0;
        int rc = mpg123_read(mh_, raw_.data(), raw_.size() * sizeof(float), &bytes);
        size_t samples = bytes / sizeof(float);
        size_t n = channels_ == 1 ? samples : samples / 2;
        if (n) {
            const float* src = raw_.data();
            if (channels_ == 1) {
                stereo_.resize(n * 2);
                for (size_t i = 0; i < n; ++i) stereo_[2 * i] = stereo_[2 * i + 1] = raw_[i];
                src = stereo_.data();
            }
            resampler_.process(src, n, out);
        }
        idle = n ? 0 : idle + 1;
        // Tested before the format change, so that repeated changes without samples also end, at
        // the 65th empty read in a row.
        if (idle > 64 && !atEnd_ && rc != MPG123_DONE) {
            resampler_.flush(out);
            error_ = "the decoder makes no progress";
            atEnd_ = true;
        } else if (rc == MPG123_NEW_FORMAT) {
            // The frames still owed belong to the old rate, so they must go out before
            // readFormat() can replace the resampler.
            resampler_.flush(out);
            if (!readFormat()) {
                error_ = "unsupported change of format";
                atEnd_ = true;
            }
        } else if (rc == MPG123_DONE) {
            resampler_.flush(out);
            atEnd_ = true;
        } else if (rc != MPG123_OK && rc != MPG123_NEED_MORE) {
            resampler_.flush(out);
            error_ = mpg123_strerror(mh_);
            atEnd_ = true;
        } else if (rc == MPG123_NEED_MORE && n == 0) {
            // A reader that has nothing more to give: treat as the end of the data.
            resampler_.flush(out);
            atEnd_ = true;
        }
    }
    return (out.size() - before) / 2;
}

bool Mp3Stream::seekMs(double ms) {
    // The library counts samples at the file's own rate: 1500 ms at 22,050 Hz is sample 33,075.
    // Negative times become 0.
    off_t sample = off_t(std::max(0.0, ms) * rate_ / 1000.0);
    if (mpg123_seek(mh_, sample, SEEK_SET) < 0) return false;
    // Without this the first new frame would be blended with the last one from before the jump.
    resampler_.reset();
    atEnd_ = false;
    error_.clear();
    return true;
}

double Mp3Stream::lengthMs() {
    off_t n = mpg123_length(mh_);
    // -1 stands for an unknown length.
    if (n < 0 || rate_ <= 0) return -1;
    return double(n) * 1000.0 / rate_;
}

} // namespace plat
