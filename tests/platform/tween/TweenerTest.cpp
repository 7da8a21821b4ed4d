/*
 * Checks easing curves at known points, then drives a Tweener by hand through a manual clock. Each
 * fixture test registers tweens on a target, moves time with frame() and reads back the property
 * values, callback counters and number of live tweens. Nothing moves between frames, so the
 * expected values follow from the milliseconds added so far. The later tests cover replacement,
 * lost targets and callbacks that change the set of tweens during an update.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Clock.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"

using plat::Easing;
using plat::Tweener;

namespace {

class Sprite : public plat::Tweenable {
public:
    std::map<std::string, double> props{{"x", 0}, {"y", 0}, {"alpha", 1}};
    // Counts writes, so a test can tell that nothing was written from a write that repeated the
    // old value.
    int sets = 0;
    bool getTweenProperty(const std::string& name, double* value) const override {
        auto it = props.find(name);
        // False tells the caller that the property does not exist; MissingPropertiesAreLeftOut
        // depends on this for "rotation".
        if (it == props.end()) return false;
        *value = it->second;
        return true;
    }
    void setTweenProperty(const std::string& name, double value) override {
        // operator[] adds an unknown name, so a stray write to a missing property shows up in
        // props.count().
        props[name] = value;
        ++sets;
    }
};

class TweenerTest : public ::testing::Test {
protected:
    // Moves the clock by ms and advances the tweens once, like one frame.
    void frame(double ms) {
        // The clock moves first, so that update() sees the new time; swapped, each frame would
        // show the previous one's state.
        clock.advance(ms);
        tweener.update();
    }
    // Must stay declared before tweener, which is constructed from it; members are initialised in
    // declaration order.
    plat::ManualClock clock;
    Tweener tweener{clock};
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

} // namespace

TEST(Easing, CurvesAtChosenPoints) {
    struct Case {
        const char* name;
        double t;
        double expected;
    };
    // Samples worked by hand: quadInOut at 0.75 is 1 - 2 * 0.25^2 = 0.875, and quintOut at 0.5 is
    // 1 - 0.5^5 = 0.96875.
    const std::vector<Case> cases = {
        {"linear", 0.25, 0.25},      {"quadIn", 0.5, 0.25},        {"quadOut", 0.5, 0.75},
        {"quadInOut", 0.25, 0.125},  {"quadInOut", 0.75, 0.875},   {"quintOut", 0.5, 0.96875},
        {"quintIn", 0.5, 0.03125},   {"cubicOut", 0.5, 0.875},     {"backOut", 0.5, 1.0876975},
        {"elasticOut", 0.1, 1.25},   {"elasticOut", 0.3, 0.875},   {"elasticInOut", 0.5, 0.5},
    };
    for (const Case& c : cases) {
        auto f = Easing::byName(c.name);
        // Asserted because f is called right after; an unknown name gives an empty result, as the
        // "bounce" check below shows.
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(f(c.t), c.expected, 1e-6) << c.name << " at " << c.t;
    }
    // Every curve starts at 0 and ends at 1.
    for (const char* n : {"linear", "quadIn", "quadOut", "quadInOut", "cubicOut", "quintIn", "quintOut", "quintInOut", "backOut",
                          "elasticOut", "elasticInOut"}) {
        EXPECT_NEAR(Easing::byName(n)(0), 0, 1e-9) << n;
        EXPECT_NEAR(Easing::byName(n)(1), 1, 1e-9) << n;
    }
    EXPECT_FALSE(Easing::byName("bounce"));
    // The back curve overshoots and the elastic in-out swings below 0 and above 1.
    EXPECT_GT(Easing::backOutWith(3)(0.5), Easing::backOut(0.5));
    EXPECT_LT(Easing::elasticInOutWith(1, 0.45)(0.4), 0.0);
    EXPECT_GT(Easing::elasticInOutWith(1, 0.45)(0.6), 1.0);
}

TEST_F(TweenerTest, DefaultEaseIsQuadraticOutAndEndsExactly) {
    int done = 0;
    tweener.to(sprite, 1.0, {{"x", 100}, {"alpha", 0}}, {0, nullptr, [&] { ++done; }});
    frame(0);
    frame(500);
    // Half the time at quadratic out is 1 - 0.5^2 = 0.75 of the way: x goes from 0 to 75, alpha
    // from 1 down to 0.25.
    EXPECT_DOUBLE_EQ(sprite->props["x"], 75);
    EXPECT_DOUBLE_EQ(sprite->props["alpha"], 0.25);
    EXPECT_EQ(done, 0);
    // 999 ms in total, one short of the end, so the callback must still be waiting.
    frame(499);
    EXPECT_EQ(done, 0);
    frame(100); // past the end: clamped to the target
    EXPECT_DOUBLE_EQ(sprite->props["x"], 100);
    EXPECT_DOUBLE_EQ(sprite->props["alpha"], 0);
    EXPECT_EQ(done, 1);
    // A further frame after the end shows that the callback ran once and that the finished tween
    // was dropped.
    frame(100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweener.size(), 0u);
}

TEST_F(TweenerTest, DelayWaitsAndStartsFromTheValueAtItsStart) {
    tweener.to(sprite, 1.0, {{"y", 10}}, {0.5, Easing::linear, nullptr});
    frame(400);
    EXPECT_DOUBLE_EQ(sprite->props["y"], 0);
    EXPECT_EQ(sprite->sets, 0);
    sprite->props["y"] = 4; // changed by someone else during the delay
    frame(100);             // start: nothing moved yet
    EXPECT_DOUBLE_EQ(sprite->props["y"], 4);
    frame(500);
    // The clock is at 1000 ms, half a second past the delay: 4 + (10 - 4) * 0.5 = 7. A start value
    // taken at the to() call would give 5 instead.
    EXPECT_DOUBLE_EQ(sprite->props["y"], 7);
}

TEST_F(TweenerTest, NewTweenReplacesTheRunningOneFromWhereItIs) {
    int firstDone = 0, secondDone = 0;
    tweener.to(sprite, 1.0, {{"x", 100}}, {0, Easing::linear, [&] { ++firstDone; }});
    frame(0);
    frame(300);
    ASSERT_DOUBLE_EQ(sprite->props["x"], 30);
    tweener.to(sprite, 1.0, {{"x", -30}}, {0, Easing::linear, [&] { ++secondDone; }});
    EXPECT_EQ(tweener.size(), 1u);
    // No frame(0) comes after the second to(), yet 500 ms lands exactly halfway, so its time
    // counts from the call and not from the first update.
    frame(500);
    EXPECT_DOUBLE_EQ(sprite->props["x"], 0); // halfway from 30 to -30
    frame(600);
    EXPECT_DOUBLE_EQ(sprite->props["x"], -30);
    // A replaced tween is discarded without its callback; only the one that reached its target
    // reports.
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenerTest, MissingPropertiesAreLeftOut) {
    tweener.to(sprite, 0.1, {{"rotation", 90}, {"x", 5}}, {});
    frame(0);
    frame(200);
    EXPECT_EQ(sprite->props.count("rotation"), 0u);
    EXPECT_DOUBLE_EQ(sprite->props["x"], 5);
}

TEST_F(TweenerTest, DestroyedTargetNeverCallsBack) {
    int done = 0;
    tweener.to(sprite, 0.5, {{"x", 1}}, {0, nullptr, [&] { ++done; }});
    frame(100);
    // The fixture holds the only lasting shared_ptr, so this destroys the sprite provided that the
    // tweener keeps no owning reference of its own.
    sprite.reset();
    frame(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweener.size(), 0u);
    // An already empty target is turned down at the call, with 0 as the id.
    EXPECT_EQ(tweener.to(std::weak_ptr<plat::Tweenable>(), 1, {{"x", 1}}), 0u);
}

// A plain value owned by something that is not Tweenable, such as a sound channel's volume.
TEST_F(TweenerTest, ValueFormFollowsItsOwner) {
    auto channel = std::make_shared<double>(1.0);
    std::weak_ptr<double> weak = channel;
    int done = 0;
    // Both lambdas capture the weak pointer so that they don't keep the channel alive. They
    // dereference lock() unchecked, so the tweener must not call them once the owner is gone.
    auto get = [weak] { return *weak.lock(); };
    auto set = [weak](double v) { *weak.lock() = v; };
    tweener.toValue(channel, 0.33, 0.0, get, set, {0, Easing::linear, [&] { ++done; }});
    frame(0);
    frame(165);
    // 165 of 330 ms is half of the way from 1 to 0. The comparison has a tolerance because 0.33
    // has no exact binary form.
    EXPECT_NEAR(*channel, 0.5, 1e-9);
    EXPECT_TRUE(tweener.isTweening(channel));
    frame(200);
    EXPECT_DOUBLE_EQ(*channel, 0.0);
    EXPECT_EQ(done, 1);

    // Same owner again: replaced; owner gone: dropped silently.
    tweener.toValue(channel, 1, 1.0, get, set, {0, nullptr, [&] { ++done; }});
    tweener.toValue(channel, 1, 0.5, get, set, {0, nullptr, [&] { ++done; }});
    EXPECT_EQ(tweener.size(), 1u);
    frame(100);
    channel.reset();
    frame(2000);
    // Still 1 from the first tween: neither the replaced tween nor the one whose owner vanished
    // added to it.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenerTest, CallbacksMayStartAndCancelTweens) {
    auto other = std::make_shared<Sprite>();
    auto third = std::make_shared<Sprite>();
    int otherDone = 0, thirdDone = 0, chained = 0;
    Tweener::Id otherId = tweener.to(other, 2.0, {{"x", 50}}, {0, nullptr, [&] { ++otherDone; }});
    // Registered before the tween on third, so that this callback runs first when both end in the
    // same update.
    tweener.to(sprite, 0.2, {{"x", 10}}, {0, nullptr, [&] {
        tweener.cancel(otherId);
        tweener.cancelTarget(third);
        // Chained move on the same target, started from its own callback (a pulse).
        tweener.to(sprite, 0.2, {{"x", 0}}, {0, nullptr, [&] { ++chained; }});
    }});
    // The third one ends in the same update as the first: cancelled by the first's callback
    // before its own callback runs, it never calls back.
    tweener.to(third, 0.2, {{"x", 1}}, {0, nullptr, [&] { ++thirdDone; }});
    frame(0);
    frame(250);
    EXPECT_FALSE(tweener.isRunning(otherId));
    EXPECT_EQ(thirdDone, 0);
    // The chained tween began at 250 ms and lasts 200, so it is under way at 350 and over by 500.
    frame(100);
    frame(150);
    EXPECT_DOUBLE_EQ(sprite->props["x"], 0);
    EXPECT_EQ(chained, 1);
    // Goes well past the 2 seconds of the cancelled tween, which would have counted up otherDone
    // had it survived.
    frame(3000);
    EXPECT_EQ(otherDone, 0);
    EXPECT_EQ(tweener.size(), 0u);
}

TEST_F(TweenerTest, ZeroDurationCompletesOnTheNextUpdateNotInsideTheCall) {
    int done = 0;
    tweener.to(sprite, 0, {{"x", 3}}, {0, nullptr, [&] { ++done; }});
    // Even with no duration, to() itself neither writes the value nor calls back, so callers can
    // finish their setup first.
    EXPECT_EQ(done, 0);
    EXPECT_DOUBLE_EQ(sprite->props["x"], 0);
    frame(0);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(sprite->props["x"], 3);
}
