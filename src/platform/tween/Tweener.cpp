/*
 * Runs tweens against a clock: to() and toValue() build a Tween, add() schedules it, and update()
 * moves it and later runs its callback. Cancelling and replacing just set flags on shared Tween
 * objects; update() does the removal, so setters, getters and callbacks may call back into the
 * tweener while it is iterating. A tween passes from tweens_ to completing_ when it reaches its
 * end, and both lists matter to cancellation.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

namespace plat {

Tweener::Id Tweener::to(const std::weak_ptr<Tweenable>& target, double seconds, Values values, TweenOptions options) {
    if (target.expired()) return 0;
    auto t = std::make_shared<Tween>();
    t->owner = target;
    t->target = target;
    // The 0 is a placeholder; start() reads the real starting value once the delay is over.
    for (auto& [name, value] : values) t->channels.push_back(Channel{name, 0, value});
    return add(std::move(t), options, seconds);
}

Tweener::Id Tweener::toValue(const std::weak_ptr<const void>& owner, double seconds, double value, std::function<double()> get,
                             std::function<void(double)> set, TweenOptions options) {
    if (owner.expired() || !set) return 0;
    auto t = std::make_shared<Tween>();
    t->owner = owner;
    t->get = std::move(get);
    t->set = std::move(set);
    t->channels.push_back(Channel{"", 0, value});
    return add(std::move(t), options, seconds);
}

Tweener::Id Tweener::add(std::shared_ptr<Tween> tween, const TweenOptions& options, double seconds) {
    // One tween per target: the newest wins. One that has just reached its end still completes.
    const std::weak_ptr<const void>& owner = tween->owner;
    // Must come before the push_back below, or the new tween would stop itself. Property and value
    // tweens are matched by owner alone, so either form replaces the other.
    stopWhere([&](const Tween& t) { return sameOwner(t.owner, owner); }, false);
    // Pre-increment makes the first id 1, leaving 0 free to mean that no tween was made.
    tween->id = ++nextId_;
    tween->startMs = clock_.nowMs() + std::max(0.0, options.delay) * 1000.0;
    tween->durationMs = std::max(0.0, seconds) * 1000.0;
    tween->ease = options.ease ? options.ease : EaseFn(Easing::quadOut);
    tween->onComplete = options.onComplete;
    Id id = tween->id;
    tweens_.push_back(std::move(tween));
    return id;
}

void Tweener::stopWhere(const std::function<bool(const Tween&)>& match, bool alsoCompleting) {
    for (auto& t : tweens_)
        if (match(*t)) t->stopped = true;
    if (alsoCompleting)
        for (auto& t : completing_)
            if (match(*t)) t->stopped = true;
}

void Tweener::cancel(Id id) {
    stopWhere([id](const Tween& t) { return t.id == id; }, true);
}

void Tweener::cancelTarget(const std::weak_ptr<const void>& target) {
    stopWhere([&](const Tween& t) { return sameOwner(t.owner, target); }, true);
}

void Tweener::cancelAll() {
    stopWhere([](const Tween&) { return true; }, true);
}

bool Tweener::isTweening(const std::weak_ptr<const void>& target) const {
    // sameOwner() compares ownership, which still matches after the object is destroyed, hence the
    // separate expired() test.
    for (auto& t : tweens_)
        if (!t->stopped && !t->finished && sameOwner(t->owner, target) && !t->owner.expired()) return true;
    return false;
}

bool Tweener::isRunning(Id id) const {
    for (auto& t : tweens_)
        if (t->id == id) return !t->stopped && !t->finished && !t->owner.expired();
    return false;
}

size_t Tweener::size() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->stopped && !t->finished && !t->owner.expired()) ++n;
    return n;
}

// Called once per tween, on the first update at or after startMs. Properties the target does not
// report are dropped here, so apply() never sets them. A value tween without a getter starts at
// its end value.
void Tweener::start(Tween& t) {
    t.started = true;
    if (auto target = t.target.lock()) {
        std::vector<Channel> kept;
        for (Channel& c : t.channels) {
            double v = 0;
            if (target->getTweenProperty(c.name, &v)) kept.push_back(Channel{c.name, v, c.to});
        }
        t.channels = std::move(kept);
    } else if (t.set) {
        t.channels[0].from = t.get ? t.get() : t.channels[0].to;
    }
}

void Tweener::apply(Tween& t, double eased) {
    if (t.set) {
        const Channel& c = t.channels[0];
        t.set(eased >= 1 ? c.to : c.from + (c.to - c.from) * eased);
        return;
    }
    // The target may be destroyed between updates, but update() holds the owner locked during this
    // call.
    auto target = t.target.lock();
    if (!target) return;
    for (const Channel& c : t.channels) target->setTweenProperty(c.name, eased >= 1 ? c.to : c.from + (c.to - c.from) * eased);
}

void Tweener::update() {
    if (updating_) return; // a setter that calls update() again
    updating_ = true;
    // Read once, so all tweens of this pass are placed at the same instant.
    double now = clock_.nowMs();
    // A snapshot: setters may start or stop tweens; new ones wait for the next update.
    std::vector<std::shared_ptr<Tween>> snapshot = tweens_;
    for (auto& tp : snapshot) {
        Tween& t = *tp;
        if (t.stopped || t.finished) continue;
        // Checked before the delay, so a waiting tween whose owner has gone is dropped too.
        auto keep = t.owner.lock(); // the target stays alive while it is being set
        if (!keep) {
            t.stopped = true;
            continue;
        }
        if (now < t.startMs) continue;
        if (!t.started) start(t);
        // A zero duration goes straight to the end and avoids dividing by zero. Starting at 1000
        // ms and lasting 500 ms, a tween at 1250 ms has progress 0.5, which quadOut turns into
        // 0.75.
        double progress = t.durationMs <= 0 ? 1.0 : std::min(1.0, (now - t.startMs) / t.durationMs);
        if (t.stopped) continue; // its own getter stopped it
        apply(t, progress >= 1 ? 1.0 : t.ease(progress));
        // A setter may have cancelled or replaced this tween during apply(); then it must not
        // complete.
        if (progress >= 1 && !t.stopped) {
            t.finished = true;
            completing_.push_back(tp);
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) { return t->stopped || t->finished; }),
                  tweens_.end());

    // Callbacks last. An earlier callback may have cancelled a later one or destroyed its target.
    // completing_ stays reachable by cancel() while the callbacks run.
    std::vector<std::shared_ptr<Tween>> done = completing_;
    for (auto& tp : done) {
        if (tp->stopped || tp->owner.expired() || !tp->onComplete) continue;
        tp->stopped = true; // exactly once
        // Moved into a local, so whatever the callback captured is released right after it has
        // run.
        auto fn = std::move(tp->onComplete);
        fn();
    }
    completing_.clear();
    // Cleared after the callbacks, so an update() called from one of them returns at once and
    // cannot touch completing_.
    updating_ = false;
}

} // namespace plat
