#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "util/misc/IntFunctionData.h"

class IUpdateable3;

// The game's main loop: each pass advances the tick, calls every listener in registration
// order, then runs the delayed calls whose pass count has run out. Every delay of the game is
// counted in these passes.
//
// Both lists are walked by position over the live list: a listener (or delayed call) added
// during a walk is reached in it; removing one moves the later ones down, so the one directly
// behind it misses that walk.
class Updater {
public:
    static Updater& getInstance();
    // Drops the singleton (listeners, delayed calls, tick, subscriptions): each test starts clean.
    static void resetForTests();
    // Called by ~IUpdateable3: forgets a listener that is being destroyed.
    static void listenerGone(IUpdateable3* listener);

    void addListener(IUpdateable3* listener);
    void removeListener(IUpdateable3* listener);
    bool hasListener(const IUpdateable3* listener) const;

    // Runs f after `frames` passes (booked between passes: in the (frames + 1)-th pass that
    // follows; booked during a pass: that many passes later, after the listeners). Below 0
    // acts as 0. Delays are counted in frames here, never in milliseconds.
    // owner: anything the caller identifies itself by; removeDelayedCalls(owner) cancels them
    // all (a screen does so when it goes, so no call reaches a destroyed screen).
    void delayedCall(std::function<void()> f, int frames, const void* owner = nullptr);
    // Removes the first pending call of the function f (booked as that plain function; a
    // lambda is a function of its own). Nothing pending: nothing happens.
    void removeDelayedCall(void (*f)());
    // Removes every pending call booked by owner.
    void removeDelayedCalls(const void* owner);
    size_t getNumDelayedCalls() const { return delayed_.size(); }

    // Subscribes the pass to the application's per-frame event (unless already subscribed)
    // and in every case sets timeStep to the current clock.
    void startFrame();
    void stopFrame();
    bool frameRunning() const { return frameConnection_.connected(); }
    // Drives the same pass from a repeating 30 ms timer instead.
    void startTimer();
    void stopTimer();

    // One pass of the loop, reading the clock at its start (dt) and at its end (timeStep).
    void pass();

    int getTick() const { return tick_; }
    void resetTick() { tick_ = 0; }
    size_t getNumListeners() const { return listeners_.size(); }
    void listListeners() const;

    // The clock in milliseconds at the end of the previous pass.
    double timeStep = 1;

    // The clock and scheduler the loop reads; by default the running application's.
    void setClock(const plat::Clock* clock) { clock_ = clock; }
    void setScheduler(plat::Scheduler* scheduler) { scheduler_ = scheduler; }

private:
    Updater() = default;
    double now() const;
    plat::Scheduler* scheduler() const;

    std::vector<IUpdateable3*> listeners_;
    std::vector<IntFunctionData> delayed_;
    int tick_ = 0;
    const plat::Clock* clock_ = nullptr;
    plat::Scheduler* scheduler_ = nullptr;
    plat::Connection frameConnection_;
    plat::TimerId timer_ = 0;
    plat::Scheduler* timerScheduler_ = nullptr;
};
