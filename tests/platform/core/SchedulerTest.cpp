/*
 * Drives the scheduler with a clock that moves only when told to, so timer tests need no sleeping.
 * Timers, intervals and posted calls are queued, and their callbacks run inside dispatch on the
 * thread that calls it. Advancing the clock runs nothing by itself; a dispatch has to follow.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Scheduler.h"

using plat::ManualClock;
using plat::Scheduler;

TEST(Scheduler, TimersRunOnLaterDispatchesInDueOrder) {
    ManualClock clock;
    Scheduler s(clock);
    std::vector<int> order;
    s.setTimeout(20, [&] { order.push_back(2); });
    s.setTimeout(10, [&] { order.push_back(1); });
    s.setTimeout(20, [&] { order.push_back(3); }); // same due time: creation order
    // Nothing is due at time 0. At 15 only the timer for 10 runs, and at 20 the other two follow.
    s.dispatch();
    EXPECT_TRUE(order.empty());
    clock.advance(15);
    s.dispatch();
    EXPECT_EQ(order, (std::vector<int>{1}));
    clock.advance(5);
    s.dispatch();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST(Scheduler, ZeroDelayNeverRunsInsideTheRequest) {
    ManualClock clock;
    Scheduler s(clock);
    int calls = 0;
    s.setTimeout(0, [&] {
        ++calls;
        // made while dispatching: waits for the next dispatch even though it is already due
        s.setTimeout(0, [&] { ++calls; });
        s.post([&] { ++calls; });
    });
    // The first dispatch runs the outer callback alone; the timer and the post it made run in the
    // second, which takes the count from 1 to 3.
    EXPECT_EQ(calls, 0);
    s.dispatch();
    EXPECT_EQ(calls, 1);
    s.dispatch();
    EXPECT_EQ(calls, 3);
}

TEST(Scheduler, IntervalRepeatsAndSkipsMissedBeatsAfterAStall) {
    ManualClock clock;
    Scheduler s(clock);
    int beats = 0;
    auto id = s.setInterval(100, [&] { ++beats; });
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        s.dispatch();
    }
    EXPECT_EQ(beats, 5);
    clock.advance(1000); // a stall: one beat, not ten
    s.dispatch();
    EXPECT_EQ(beats, 6);
    s.cancel(id);
    clock.advance(500);
    s.dispatch();
    EXPECT_EQ(beats, 6);
}

TEST(Scheduler, CancelFromAnEarlierCallbackOfTheSameBatch) {
    ManualClock clock;
    Scheduler s(clock);
    bool ranTimer = false, ranPost = false;
    plat::TimerId later = 0, laterPost = 0;
    // later is captured by reference because its id is assigned only on the next line. Both timers
    // fall due at 5 and run in one dispatch, so the cancel must also reach callbacks already due.
    s.setTimeout(5, [&] { s.cancel(later); });
    later = s.setTimeout(5, [&] { ranTimer = true; });
    s.post([&] { s.cancel(laterPost); });
    laterPost = s.post([&] { ranPost = true; });
    clock.advance(10);
    s.dispatch();
    EXPECT_FALSE(ranTimer);
    EXPECT_FALSE(ranPost);
}

TEST(Scheduler, PostsFromWorkerThreadsArriveOnTheMainThreadInOrder) {
    ManualClock clock;
    Scheduler s(clock);
    std::vector<int> got;
    auto mainId = std::this_thread::get_id();
    // Counted before the thread starts, so that the wait below cannot find the work count still at
    // zero and return too early.
    s.beginWork();
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) s.post([&, i] {
            EXPECT_EQ(std::this_thread::get_id(), mainId);
            got.push_back(i);
        });
        // Comes after the last post, so once the wait succeeds all 100 calls are queued for the
        // single dispatch.
        s.endWork();
    });
    EXPECT_TRUE(s.waitForWork(5000));
    worker.join();
    s.dispatch();
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

TEST(Scheduler, TaskGroupCancelsEverythingOfItsOwner) {
    ManualClock clock;
    Scheduler s(clock);
    int calls = 0;
    {
        plat::TaskGroup g(s);
        g.setTimeout(10, [&] { ++calls; });
        g.setInterval(10, [&] { ++calls; });
        g.post([&] { ++calls; });
    }
    // The group went out of scope above and took its timer, interval and post with it, although
    // the scheduler itself lives on.
    clock.advance(100);
    s.dispatch();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.timerCount(), 0u);
}
