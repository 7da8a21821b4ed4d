#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/Clock.h"

namespace plat {

using TimerId = uint64_t;

// Timers and calls handed to the main thread. Everything it runs, runs inside dispatch(),
// which the application calls once per frame: nothing is delivered inside the call that
// asked for it.
class Scheduler {
public:
    using Fn = std::function<void()>;

    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One-shot timer: fn runs at the first dispatch at or after now + ms.
    TimerId setTimeout(double ms, Fn fn);
    // Repeating timer: fn runs every ms milliseconds until cancelled.
    TimerId setInterval(double ms, Fn fn);
    // Cancels a timer or a posted call; unknown or finished ids are ignored.
    void cancel(TimerId id);
    bool isPending(TimerId id) const;

    // Runs fn on the main thread at the next dispatch. Safe from any thread.
    TimerId post(Fn fn);

    // Background work that will post its result. Headless runs wait for it (waitForWork) so
    // that results arrive on the same frame on every run.
    void beginWork();
    void endWork();
    int pendingWork() const;
    // Blocks until no background work is pending or the time-out passes; true when none is left.
    bool waitForWork(double timeoutMs);

    // Runs the posted calls, then the due timers in due order (ties in creation order).
    void dispatch();

    size_t timerCount() const { return timers_.size(); }
    const Clock& clock() const { return clock_; }

private:
    struct Timer {
        double due;
        double interval; // 0 for one-shot
        Fn fn;
    };
    const Clock& clock_;
    TimerId nextId_ = 0;
    std::map<TimerId, Timer> timers_; // main thread only

    mutable std::mutex mutex_;
    std::condition_variable workDone_;
    std::vector<std::pair<TimerId, Fn>> posted_; // guarded by mutex_
    std::set<TimerId> livePosts_;                // posted and neither run nor cancelled; guarded by mutex_
    TimerId nextPostId_ = 1ull << 62;            // guarded by mutex_
    int pendingWork_ = 0;                        // guarded by mutex_
};

// Timers and posts that belong to one owner (a screen, a run): all cancelled together when
// the group is destroyed, so nothing calls back into an owner that is gone.
class TaskGroup {
public:
    explicit TaskGroup(Scheduler& s) : s_(s) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() { cancelAll(); }

    TimerId setTimeout(double ms, Scheduler::Fn fn);
    TimerId setInterval(double ms, Scheduler::Fn fn);
    TimerId post(Scheduler::Fn fn);
    void cancel(TimerId id);
    void cancelAll();

private:
    void prune();
    Scheduler& s_;
    std::vector<TimerId> ids_;
};

} // namespace plat
