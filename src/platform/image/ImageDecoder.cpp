/*
 * Decodes pictures on worker threads and returns the results through the scheduler. queue() stores
 * the callback and the job under one lock and wakes a worker; work() decodes outside the lock and
 * posts the result; deliver() takes the callback out of the map and runs it. The map also records
 * what is still wanted: an id missing from it counts as cancelled.
 */
#include "platform/image/ImageDecoder.h"

#include <algorithm>

#include "platform/image/ImageCodec.h"

namespace plat {

ImageDecoder::ImageDecoder(Scheduler& scheduler, int threads)
    : scheduler_(scheduler), alive_(std::make_shared<ImageDecoder*>(this)) {
    // A count of 0 or less still gives one worker, and 40 gives 16.
    int n = std::clamp(threads, 1, 16);
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

ImageDecoder::~ImageDecoder() {
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        callbacks_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
    // Each dropped job was counted by beginWork() in queue() but will reach no worker, so its
    // endWork() is made up for here.
    for (size_t i = 0; i < dropped.size(); ++i) scheduler_.endWork();
    alive_.reset(); // results already posted find the decoder gone and are dropped
}

ImageDecoder::Id ImageDecoder::decode(std::vector<uint8_t> bytes, Callback callback, std::string label) {
    return queue(std::move(bytes), std::move(callback), std::move(label), true);
}

ImageDecoder::Id ImageDecoder::check(std::vector<uint8_t> bytes, Callback callback, std::string label) {
    return queue(std::move(bytes), std::move(callback), std::move(label), false);
}

ImageDecoder::Id ImageDecoder::queue(std::vector<uint8_t> bytes, Callback callback, std::string label, bool keep) {
    Id id = ++nextId_;
    // Counted before a worker can see the job, or its endWork() could come first.
    scheduler_.beginWork();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        callbacks_[id] = std::move(callback);
        queue_.push_back(Job{id, std::move(bytes), std::move(label), keep});
    }
    wake_.notify_one();
    return id;
}

void ImageDecoder::cancel(Id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    callbacks_.erase(id);
}

size_t ImageDecoder::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callbacks_.size();
}

void ImageDecoder::work() {
    for (;;) {
        Job job;
        bool wanted;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            wanted = callbacks_.count(job.id) > 0;
        }
        Result r;
        r.label = std::move(job.label);
        // A cancelled job skips the decoding but still passes through the post and endWork()
        // below, which keeps the count balanced.
        if (wanted) {
            r.image = ImageCodec::decode(job.bytes, &r.error);
            r.ok = r.image != nullptr;
            if (!job.keep) r.image.reset();
        }
        // The bytes go before the work counts as done (a cancelled decode's too): whoever
        // waits for the background work finds nothing of it still held. A new vector takes
        // their place (assigning {} or clear() would keep the memory).
        job.bytes = std::vector<uint8_t>();
        std::weak_ptr<ImageDecoder*> weak = alive_;
        Id id = job.id;
        scheduler_.post([weak, id, r = std::move(r)]() mutable {
            if (auto self = weak.lock()) (*self)->deliver(id, std::move(r));
        });
        // Comes after the post, so the result is already with the scheduler when the work stops
        // counting.
        scheduler_.endWork();
    }
}

void ImageDecoder::deliver(Id id, Result result) {
    Callback cb;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) return; // cancelled
        cb = std::move(it->second);
        callbacks_.erase(it);
    }
    // Runs without the lock, so the callback may itself call decode(), cancel() or pending()
    // without deadlock.
    if (cb) cb(result);
}

} // namespace plat
