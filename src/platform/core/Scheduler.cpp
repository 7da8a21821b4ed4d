#include "platform/core/Scheduler.h"

#include <algorithm>
#include <chrono>

namespace plat {

TimerId Scheduler::setTimeout(double ms, Fn fn) {
    TimerId id = ++nextId_;
    timers_[id] = Timer{clock_.nowMs() + std::max(0.0, ms), 0.0, std::move(fn)};
    return id;
}

TimerId Scheduler::setInterval(double ms, Fn fn) {
    double interval = std::max(1.0, ms);
    TimerId id = ++nextId_;
    timers_[id] = Timer{clock_.nowMs() + interval, interval, std::move(fn)};
    return id;
}

void Scheduler::cancel(TimerId id) {
    if (timers_.erase(id)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    livePosts_.erase(id);
}

bool Scheduler::isPending(TimerId id) const {
    if (timers_.count(id)) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return livePosts_.count(id) > 0;
}

TimerId Scheduler::post(Fn fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    TimerId id = ++nextPostId_;
    posted_.emplace_back(id, std::move(fn));
    livePosts_.insert(id);
    return id;
}

void Scheduler::beginWork() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++pendingWork_;
}

void Scheduler::endWork() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --pendingWork_;
    }
    workDone_.notify_all();
}

int Scheduler::pendingWork() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pendingWork_;
}

bool Scheduler::waitForWork(double timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return workDone_.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs), [this] { return pendingWork_ <= 0; });
}

void Scheduler::dispatch() {
    // Posted calls first, in the order they were posted; posts made while they run wait.
    std::vector<std::pair<TimerId, Fn>> posted;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posted.swap(posted_);
    }
    for (auto& p : posted) {
        bool live;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            live = livePosts_.erase(p.first) > 0; // a call may cancel a later one of the same batch
        }
        if (live) p.second();
    }

    // Due timers, taken as a snapshot: timers made while these run wait for the next dispatch.
    double now = clock_.nowMs();
    std::vector<std::pair<double, TimerId>> due;
    for (auto& [id, t] : timers_)
        if (t.due <= now) due.emplace_back(t.due, id);
    std::sort(due.begin(), due.end());
    for (auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue; // cancelled by an earlier callback
        Fn fn = it->second.fn;
        if (it->second.interval > 0) {
            // Skip missed beats instead of firing a burst after a stall.
            double next = it->second.due + it->second.interval;
            it->second.due = next > now ? next : now + it->second.interval;
        } else {
            timers_.erase(it);
        }
        fn();
    }
}

TimerId TaskGroup::setTimeout(double ms, Scheduler::Fn fn) {
    prune();
    TimerId id = s_.setTimeout(ms, std::move(fn));
    ids_.push_back(id);
    return id;
}

TimerId TaskGroup::setInterval(double ms, Scheduler::Fn fn) {
    prune();
    TimerId id = s_.setInterval(ms, std::move(fn));
    ids_.push_back(id);
    return id;
}

TimerId TaskGroup::post(Scheduler::Fn fn) {
    prune();
    TimerId id = s_.post(std::move(fn));
    ids_.push_back(id);
    return id;
}

void TaskGroup::cancel(TimerId id) {
    s_.cancel(id);
    ids_.erase(std::remove(ids_.begin(), ids_.end(), id), ids_.end());
}

void TaskGroup::cancelAll() {
    for (TimerId id : ids_) s_.cancel(id);
    ids_.clear();
}

void TaskGroup::prune() {
    // Forget finished one-shots so a long-lived group does not grow without bound.
    if (ids_.size() < 64) return;
    ids_.erase(std::remove_if(ids_.begin(), ids_.end(), [this](TimerId id) { return !s_.isPending(id); }), ids_.end());
}

} // namespace plat
