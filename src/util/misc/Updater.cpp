/*
 * Keeps one loop object, created on first use, whose pass() is driven by the application's frame
 * event, by a repeating timer or by a direct call. A pass measures the time since timeStep,
 * updates the listeners, counts the delayed calls forward and stores the clock for the next pass.
 */
#include "util/misc/Updater.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/Application.h"
#include "util/misc/Debug.h"
#include "util/misc/IUpdateable3.h"

namespace {
// Returns the holder rather than the loop, so callers can see that no loop exists without creating
// one.
std::unique_ptr<Updater>& slot() {
    // The holder is never destroyed: listeners with static lifetime may leave at exit.
    static auto* instance = new std::unique_ptr<Updater>();
    return *instance;
}
} // namespace

Updater& Updater::getInstance() {
    auto& s = slot();
    if (!s) s.reset(new Updater());
    return *s;
}

void Updater::resetForTests() {
    auto& s = slot();
    // The timer's callback captures this, so it is cancelled before the object is deleted.
    if (s) s->stopTimer();
    s.reset();
}

void Updater::listenerGone(IUpdateable3* listener) {
    // Going through slot() instead of getInstance() keeps a listener that dies after a reset from
    // creating a new loop.
    if (auto& s = slot()) s->removeListener(listener);
}

void Updater::addListener(IUpdateable3* listener) {
    // Adding a listener again keeps its place and does not give it a second update per pass.
    if (!listener || hasListener(listener)) return;
    listeners_.push_back(listener);
}

void Updater::removeListener(IUpdateable3* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

bool Updater::hasListener(const IUpdateable3* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void Updater::delayedCall(std::function<void()> f, int n, const void* owner) {
    IntFunctionData entry;
    entry.i = 0;
    entry.j = std::max(n, 0);
    entry.f = std::move(f);
    entry.owner = owner;
    delayed_.push_back(std::move(entry));
}

void Updater::removeDelayedCall(void (*f)()) {
    if (!f) return;
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [f](const IntFunctionData& e) {
        // target() is null unless the stored callable is exactly a void (*)() pointer, so a lambda
        // that merely calls f is passed over.
        auto* target = e.f.target<void (*)()>();
        return target && *target == f;
    });
    if (it != delayed_.end()) delayed_.erase(it);
}

void Updater::removeDelayedCalls(const void* owner) {
    // Null is the owner of calls booked without one; matching it would cancel all of those.
    if (!owner) return;
    std::erase_if(delayed_, [owner](const IntFunctionData& e) { return e.owner == owner; });
}

void Updater::startFrame() {
    if (!frameConnection_.connected()) {
        if (auto* app = plat::Application::current()) {
            frameConnection_ = app->enterFrame.scoped([this] { pass(); });
        } else {
            Debug::print("Updater.startFrame() - no application to take frame events from", "FF3333");
        }
    }
    timeStep = now();
}

void Updater::stopFrame() { frameConnection_.reset(); }

void Updater::startTimer() {
    if (timer_ != 0) return;
    plat::Scheduler* s = scheduler();
    if (!s) {
        Debug::print("Updater.startTimer() - no scheduler to drive the timer", "FF3333");
        return;
    }
    timeStep = now();
    // Remembered so that stopTimer cancels on the scheduler that issued the id, even if
    // setScheduler is called in between.
    timerScheduler_ = s;
    timer_ = s->setInterval(30, [this] { pass(); });
}

void Updater::stopTimer() {
    if (timer_ != 0 && timerScheduler_) timerScheduler_->cancel(timer_);
    timer_ = 0;
    timerScheduler_ = nullptr;
}

void Updater::pass() {
    ++tick_;
    // Runs from the end of the previous pass to the start of this one, with the fraction dropped:
    // 16.7 ms gives 16.
    const double dt = std::trunc(now() - timeStep);
    // A copy, so a listener calling resetTick() does not change the tick the later ones receive.
    const int tick = tick_;
    // By position over the live list: listeners may add or remove listeners (or be destroyed,
    // which removes them) while we walk.
    for (size_t k = 0; k < listeners_.size(); ++k) listeners_[k]->update(dt, tick);
    for (size_t k = 0; k < delayed_.size();) {
        IntFunctionData& entry = delayed_[k];
        entry.i += 1;
        // With a delay of 2 booked between passes, i reaches 1, 2, then 3, and the call runs in
        // the third pass.
        if (entry.i > entry.j) {
            // Taken out before it runs: the call may book or cancel others.
            std::function<void()> f = std::move(entry.f);
            // The next entry now sits at k, so k stays. entry must not be used from here on, as f
            // may also make the vector reallocate.
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(k));
            if (f) f();
        } else {
            ++k;
        }
    }
    timeStep = now();
}

void Updater::listListeners() const {
    for (size_t k = 0; k < listeners_.size(); ++k)
        Debug::print("Updater l " + std::to_string(k) + ":" + typeid(*listeners_[k]).name());
}

double Updater::now() const {
    if (clock_) return clock_->nowMs();
    if (auto* app = plat::Application::current()) return app->clock().nowMs();
    // With no clock at all the time stands still, so dt is 0.
    return timeStep;
}

plat::Scheduler* Updater::scheduler() const {
    if (scheduler_) return scheduler_;
    if (auto* app = plat::Application::current()) return &app->scheduler();
    return nullptr;
}
