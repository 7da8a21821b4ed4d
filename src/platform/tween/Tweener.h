#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweenable.h"

namespace plat {

struct TweenOptions {
    double delay = 0;                 // seconds before the tween starts moving
    EaseFn ease;                      // null: Easing::quadOut
    std::function<void()> onComplete; // after the final values are set
};

// Eases numeric properties to target values over time. update() advances every tween to the
// clock's current time; the application calls it once per frame (connect it to
// Application::pump).
//
// A tween holds its target weakly: when the target is destroyed the tween is dropped without a
// callback. One target has at most one tween: a new tween on it stops the running one (which
// never completes) and starts from the values the target has when the new one starts moving.
// Completion callbacks run after all tweens have been advanced, so a callback may start or
// cancel tweens freely; a tween cancelled before its callback has run never calls back (a new
// tween on its target does not count as cancelling a tween that has already reached its end).
class Tweener {
public:
    using Id = uint64_t;
    using Values = std::vector<std::pair<std::string, double>>;

    explicit Tweener(const Clock& clock) : clock_(clock) {}
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Eases the named properties of target ("x", "alpha"...) to the given values over `seconds`.
    // Properties the target does not have are left out. 0 when the target is already gone.
    Id to(const std::weak_ptr<Tweenable>& target, double seconds, Values values, TweenOptions options = {});

    // Eases one value that is not a Tweenable property: read with get, written with set. `owner`
    // stands for the target: it keeps the tween alive and identifies it for replacement and
    // cancelTarget(). 0 when the owner is already gone.
    Id toValue(const std::weak_ptr<const void>& owner, double seconds, double value, std::function<double()> get,
               std::function<void(double)> set, TweenOptions options = {});

    // Stops a tween without its callback; unknown or finished ids are ignored.
    void cancel(Id id);
    // Stops the tween of this target, if any, without its callback.
    void cancelTarget(const std::weak_ptr<const void>& target);
    void cancelAll();
    bool isTweening(const std::weak_ptr<const void>& target) const;
    bool isRunning(Id id) const;
    // Tweens not yet finished, stopped or dropped.
    size_t size() const;

    // Advances every tween to the clock's time, then runs the completion callbacks.
    void update();

private:
    struct Channel {
        std::string name;
        double from = 0;
        double to = 0;
    };
    struct Tween {
        Id id = 0;
        std::weak_ptr<const void> owner;
        std::weak_ptr<Tweenable> target;     // the property form
        std::function<double()> get;         // the value form
        std::function<void(double)> set;
        std::vector<Channel> channels;
        double startMs = 0;
        double durationMs = 0;
        EaseFn ease;
        std::function<void()> onComplete;
        bool started = false;
        bool finished = false; // reached its end, callback still to run
        bool stopped = false;  // cancelled, replaced or target gone
    };
    static bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }
    Id add(std::shared_ptr<Tween> tween, const TweenOptions& options, double seconds);
    void stopWhere(const std::function<bool(const Tween&)>& match, bool alsoCompleting);
    void start(Tween& t);
    void apply(Tween& t, double eased);

    const Clock& clock_;
    Id nextId_ = 0;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> completing_; // finished, callbacks running
    bool updating_ = false;
};

} // namespace plat
