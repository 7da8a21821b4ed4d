#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/image/Image.h"

namespace plat {

// Decodes PNG and JPEG bytes on a few worker threads. Every decode ends in exactly one call of
// its callback on the main thread (inside Scheduler::dispatch, never inside decode()), with a
// picture or with a failure; only cancel() or the decoder's destruction stop that call.
// Running decodes count as Scheduler background work, so headless runs stay repeatable.
// The scheduler must outlive the decoder.
class ImageDecoder {
public:
    struct Result {
        bool ok = false;
        ImagePtr image;     // set when ok
        std::string error;  // set when not ok
        std::string label;  // as given to decode()
    };
    using Callback = std::function<void(const Result&)>;
    using Id = uint64_t;

    explicit ImageDecoder(Scheduler& scheduler, int threads = 3);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    Id decode(std::vector<uint8_t> bytes, Callback callback, std::string label = {});
    // Decodes as decode() does, but only tells whether the bytes hold a picture: the result
    // comes without it, and the pixels are let go on the worker thread.
    Id check(std::vector<uint8_t> bytes, Callback callback, std::string label = {});
    // The callback of that decode will not be called; unknown or finished ids are ignored.
    void cancel(Id id);
    // Decodes whose callback has not run yet.
    size_t pending() const;

private:
    struct Job {
        Id id;
        std::vector<uint8_t> bytes;
        std::string label;
        bool keep = true; // the picture goes with the result
    };
    Id queue(std::vector<uint8_t> bytes, Callback callback, std::string label, bool keep);
    void work();
    void deliver(Id id, Result result);

    Scheduler& scheduler_;
    std::shared_ptr<ImageDecoder*> alive_; // posted results check it: gone once the decoder is
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;              // guarded by mutex_
    std::map<Id, Callback> callbacks_;   // guarded by mutex_; called on the main thread only
    bool stopping_ = false;              // guarded by mutex_
    Id nextId_ = 0;                      // main thread
    std::vector<std::thread> workers_;
};

} // namespace plat
