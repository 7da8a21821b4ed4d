/*
 * Tests the Updater singleton, which on each pass raises its tick, updates its listeners and then
 * runs the delayed calls that are due. Most tests call pass() directly; the last two let an
 * application's frame signal and a scheduler's timer do it. Probes write name and tick to a shared
 * log, so the order of updates and calls can be compared as a whole. Several tests change the
 * listener list or book calls from inside an update, where the walk is most easily upset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "util/misc/IUpdateable3.h"
#include "util/misc/Updater.h"

namespace {

// A listener that logs its calls and can run an action inside its update.
struct Probe : IUpdateable3 {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    std::vector<double> dts;
    Probe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void update(double dt, int tick) override {
        dts.push_back(dt);
        log->push_back(name + "@" + std::to_string(tick));
        if (onUpdate) onUpdate();
    }
};

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Updater::resetForTests();
        // The reset comes first, so that the manual clock is set on the fresh state and not thrown
        // away with the old one.
        updater().setClock(&clock);
    }
    void TearDown() override { Updater::resetForTests(); }
    static Updater& updater() { return Updater::getInstance(); }
    // Runs passes until the call has fired; returns the pass number (tick) it fired in, or -1.
    int passOfFirstFire(int* fired, int maxPasses = 100) {
        // The limit keeps a call that is never run from looping for ever.
        for (int p = 0; p < maxPasses; ++p) {
            updater().pass();
            if (*fired > 0) return updater().getTick();
        }
        return -1;
    }
    plat::ManualClock clock{0};
    std::vector<std::string> log;
};

// One table covers booking before the first pass and booking during it.
struct DelayCase {
    int n;
    bool bookedInsidePass;
    int expectedPass; // pass number, the booking pass being pass 1 when booked inside one
};

class UpdaterDelayTest : public UpdaterTest, public ::testing::WithParamInterface<DelayCase> {};

// The call notes the tick itself, so the expected pass is checked at the moment of firing and not
// after the loop.
TEST_P(UpdaterDelayTest, DelayedCallRunsInTheRightPass) {
    const DelayCase c = GetParam();
    int fired = 0;
    int firedAt = -1;
    auto call = [&] {
        ++fired;
        firedAt = updater().getTick();
    };
    if (c.bookedInsidePass) {
        Probe booker("booker", &log);
        booker.onUpdate = [&] {
            // Books in the first pass alone; otherwise each update would add another call and
            // fired could exceed 1.
            if (updater().getTick() == 1) updater().delayedCall(call, c.n);
        };
        updater().addListener(&booker);
        for (int p = 0; p < 100 && !fired; ++p) updater().pass();
    } else {
        updater().delayedCall(call, c.n);
        passOfFirstFire(&fired);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, c.expectedPass);
}

// In both modes the call fires in pass max(n, 0) + 1. Booked outside, a delay of 2 skips passes 1
// and 2 and fires in 3. Booked inside pass 1, a delay of 90 fires in 1 + 90 = 91.
INSTANTIATE_TEST_SUITE_P(Arithmetic, UpdaterDelayTest,
                         ::testing::Values(DelayCase{0, false, 1},   // a button's delayedCall(f, 0): next pass
                                           DelayCase{2, false, 3},   // vehicle select's two passes
                                           DelayCase{50, false, 51}, // the first music
                                           DelayCase{-3, false, 1},  // below 0 acts as 0
                                           DelayCase{0, true, 1},    // inside update: same pass, after listeners
                                           DelayCase{1, true, 2},    //
                                           DelayCase{90, true, 91},  // the completion after the goal
                                           DelayCase{-1, true, 1}));

// The call is booked by the first listener, yet b still comes before it, because calls wait until
// the walk over the listeners is done.
TEST_F(UpdaterTest, CallBookedInsideUpdateRunsAfterAllListeners) {
    Probe a("a", &log), b("b", &log);
    a.onUpdate = [&] {
        if (updater().getTick() == 1) updater().delayedCall([&] { log.push_back("call"); }, 0);
    };
    updater().addListener(&a);
    updater().addListener(&b);
    updater().pass();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "call"}));
}

// Both calls have delay 1, so pass 1 runs nothing and pass 2 runs both. The zero-delay call booked
// by the first goes to the end of the list and is reached in that same walk, after the second.
TEST_F(UpdaterTest, SameDelaySameMomentRunsInBookingOrderAndChainedZeroRunsInSameWalk) {
    updater().delayedCall([&] {
        log.push_back("first");
        updater().delayedCall([&] { log.push_back("chained"); }, 0);
    }, 1);
    updater().delayedCall([&] { log.push_back("second"); }, 1);
    updater().pass();
    EXPECT_TRUE(log.empty());
    updater().pass();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "chained"}));
}

// Pending calls are entries, not a set of functions, so booking f twice runs it twice.
TEST_F(UpdaterTest, OneFunctionCanBePendingTwice) {
    int count = 0;
    std::function<void()> f = [&] { ++count; };
    updater().delayedCall(f, 0);
    updater().delayedCall(f, 0);
    updater().pass();
    EXPECT_EQ(count, 2);
}

// With a at index 0 removed, b slides to index 0 while the walk goes on to index 1, which is now
// c. The late listener, appended at the end, is still reached. The next pass visits all three in
// order.
TEST_F(UpdaterTest, ListenerAddedDuringWalkIsReachedAndRemovedOneMakesNextMiss) {
    Probe a("a", &log), b("b", &log), c("c", &log), late("late", &log);
    a.onUpdate = [&] {
        if (updater().getTick() == 1) {
            updater().addListener(&late);
            updater().removeListener(&a); // b moves into a's place and misses this walk
        }
    };
    updater().addListener(&a);
    updater().addListener(&b);
    updater().addListener(&c);
    updater().pass();
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "c@1", "late@1"}));
    log.clear();
    updater().pass();
    EXPECT_EQ(log, (std::vector<std::string>{"b@2", "c@2", "late@2"}));
}

// Destroying a listener must take it off the list, or the walk would call into freed memory. The
// check is on c's second update, since c may slide into the victim's place and miss the first
// pass.
TEST_F(UpdaterTest, ListenerDestroyedDuringWalkIsDroppedSafely) {
    Probe a("a", &log);
    auto victim = std::make_unique<Probe>("victim", &log);
    Probe c("c", &log);
    a.onUpdate = [&] { victim.reset(); };
    updater().addListener(&a);
    updater().addListener(victim.get());
    updater().addListener(&c);
    updater().pass();
    EXPECT_EQ(updater().getNumListeners(), 2u);
    updater().pass();
    EXPECT_EQ(log.back(), "c@2");
}

// Adding twice keeps one entry, and removing an absent listener does nothing.
TEST_F(UpdaterTest, ListenersAreHeldOnce) {
    Probe a("a", &log);
    updater().addListener(&a);
    updater().addListener(&a);
    EXPECT_EQ(updater().getNumListeners(), 1u);
    updater().removeListener(&a);
    updater().removeListener(&a);
    EXPECT_EQ(updater().getNumListeners(), 0u);
}

// The second dt is 72.1 - 38.7 = 33.4, cut to 33. Measured from the start of the first pass it
// would be 38.4 and give 38, so the 5 ms spent inside the pass tell the two apart.
TEST_F(UpdaterTest, DtMeasuresFromEndOfPreviousPassTruncated) {
    Probe a("a", &log);
    a.onUpdate = [&] { clock.advance(5); }; // the pass itself takes 5 ms
    updater().addListener(&a);
    updater().timeStep = 0;
    clock.set(33.7);
    updater().pass(); // 33.7 - 0
    clock.advance(33.4);
    updater().pass(); // from the end of the first pass (38.7) to 72.1
    ASSERT_EQ(a.dts.size(), 2u);
    EXPECT_EQ(a.dts[0], 33);
    EXPECT_EQ(a.dts[1], 33);
}

namespace {
// Plain functions can be recognised again when cancelling, while two std::function objects holding
// lambdas cannot be compared. Such functions capture nothing, so the counters sit outside the
// test, which sets them to 0 itself.
int firstRuns = 0, secondRuns = 0;
void first() { ++firstRuns; }
void second() { ++secondRuns; }
} // namespace

// The owner is used just as an address, so an int will do. Removing first drops its booking with
// delay 0 and keeps the one with delay 2, so nothing has run after pass 1 and the count is 1 after
// pass 3.
TEST_F(UpdaterTest, CallsAreCancelledByOwnerOrByTheirFunction) {
    int mine = 0, other = 0;
    int owner = 0;
    firstRuns = secondRuns = 0;
    updater().delayedCall([&] { ++mine; }, 0, &owner);
    updater().delayedCall([&] { ++mine; }, 3, &owner);
    updater().delayedCall([&] { ++other; }, 0);
    updater().delayedCall(first, 0);
    updater().delayedCall(second, 1);
    updater().delayedCall(first, 2);
    updater().removeDelayedCalls(&owner);
    updater().removeDelayedCall(first); // the first pending one only
    updater().removeDelayedCall(nullptr);
    updater().pass();
    EXPECT_EQ(firstRuns, 0);
    for (int p = 0; p < 5; ++p) updater().pass();
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    updater().removeDelayedCall(second); // nothing pending: nothing happens
}

// The first dt is 130 - 100 = 30. The 1000 ms while stopped are not counted: the second dt is 40,
// from the restart. The call with delay 2 keeps its place over the stop and fires in the third
// pass.
TEST_F(UpdaterTest, FrameLoopStopAndRestartKeepsCountsAndDtCountsFromRestart) {
    plat::Options options;
    options.headless = true;
    plat::Application app(options);
    updater().setClock(&clock);
    Probe a("a", &log);
    updater().addListener(&a);
    int fired = 0;
    updater().delayedCall([&] { ++fired; }, 2);

    clock.set(100);
    updater().startFrame();
    // A second subscription would run two passes for one frame signal, and the tick below would be
    // 2.
    updater().startFrame(); // once only
    clock.advance(30);
    app.enterFrame.emit();
    EXPECT_EQ(updater().getTick(), 1);
    updater().stopFrame();
    app.enterFrame.emit(); // not subscribed
    EXPECT_EQ(updater().getTick(), 1);
    clock.advance(1000);
    updater().startFrame();
    clock.advance(40);
    app.enterFrame.emit();
    EXPECT_EQ(fired, 0);
    app.enterFrame.emit();
    EXPECT_EQ(fired, 1);
    ASSERT_GE(a.dts.size(), 2u);
    EXPECT_EQ(a.dts[0], 30);
    EXPECT_EQ(a.dts[1], 40);
    updater().stopFrame();
}

// Each 30 ms step followed by a dispatch gives one pass. After stopTimer the same step gives none.
TEST_F(UpdaterTest, TimerDrivesThePass) {
    plat::Scheduler scheduler(clock);
    updater().setScheduler(&scheduler);
    updater().startTimer();
    clock.advance(30);
    scheduler.dispatch();
    clock.advance(30);
    scheduler.dispatch();
    EXPECT_EQ(updater().getTick(), 2);
    updater().stopTimer();
    clock.advance(30);
    scheduler.dispatch();
    EXPECT_EQ(updater().getTick(), 2);
}

} // namespace
