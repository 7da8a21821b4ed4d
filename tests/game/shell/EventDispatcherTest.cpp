/*
 * Pins down the order in which the static event bus calls its listeners, and what happens when the
 * list changes during a broadcast. Recorders append their name and the event to one shared log, so
 * the log shows both who was called and in what order. A recorder can also run a callback in the
 * middle of a broadcast, which is how the later tests add, remove or destroy listeners at that
 * moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BrovikEventDispatcher.h"
#include "BrovikListener.h"
#include "dataDef/LevelResult.h"

namespace {

struct Recorder : BrovikListener {
    std::string name;
    std::vector<std::string>* log;
    // Optional action run inside the broadcast, after the log entry; left empty, the recorder only
    // logs.
    std::function<void()> onEvent;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void onLevelObjectEvent(LevelObject*, const std::string& type) override {
        // Logged before the callback, so the call is on record even if the callback takes this
        // listener off the bus.
        log->push_back(name + ":" + type);
        if (onEvent) onEvent();
    }
    void onLevelComplete(const LevelResult&) override { log->push_back(name + ":complete"); }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // The bus is static and the tests register local objects, so it is emptied before and after
    // each test.
    void SetUp() override { BrovikEventDispatcher::resetForTests(); }
    void TearDown() override { BrovikEventDispatcher::resetForTests(); }
    std::vector<std::string> log;
};

TEST_F(EventDispatcherTest, CallsInRegistrationOrderEachOnce) {
    Recorder store("store", &log), panel("panel", &log), awards("awards", &log);
    BrovikEventDispatcher::addListener(&store);
    BrovikEventDispatcher::addListener(&panel);
    // The second registration of the same listener is ignored: it keeps its place and is called
    // once per event.
    BrovikEventDispatcher::addListener(&panel);
    BrovikEventDispatcher::addListener(&awards);
    BrovikEventDispatcher::onLevelObjectEvent(nullptr, "pickup");
    // A result without a course is enough here, because the recorders never look into it.
    LevelResult result(nullptr);
    BrovikEventDispatcher::onLevelComplete(result);
    EXPECT_EQ(log, (std::vector<std::string>{"store:pickup", "panel:pickup", "awards:pickup", "store:complete",
                                             "panel:complete", "awards:complete"}));
}

TEST_F(EventDispatcherTest, HeadInsertAndRemovingUnregisteredChangesNothing) {
    Recorder a("a", &log), b("b", &log), stranger("x", &log);
    BrovikEventDispatcher::addListener(&a);
    // The second argument puts the listener at the head, so b hears the event before the earlier
    // a.
    BrovikEventDispatcher::addListener(&b, true);
    BrovikEventDispatcher::removeListener(&stranger);
    BrovikEventDispatcher::onLevelObjectEvent(nullptr, "death");
    EXPECT_EQ(log, (std::vector<std::string>{"b:death", "a:death"}));
}

// The broadcast walks the list itself by position, not a copy. While a is at position 0, it
// appends late and removes itself, leaving b, c, late; the walk goes on at position 1, so c and
// late are called and b is skipped.
TEST_F(EventDispatcherTest, LiveListWalk) {
    Recorder a("a", &log), b("b", &log), c("c", &log), late("late", &log);
    a.onEvent = [&] {
        if (!BrovikEventDispatcher::hasListener(&late)) {
            BrovikEventDispatcher::addListener(&late);
            BrovikEventDispatcher::removeListener(&a); // b misses this broadcast
        }
    };
    BrovikEventDispatcher::addListener(&a);
    BrovikEventDispatcher::addListener(&b);
    BrovikEventDispatcher::addListener(&c);
    BrovikEventDispatcher::onLevelObjectEvent(nullptr, "explode");
    EXPECT_EQ(log, (std::vector<std::string>{"a:explode", "c:explode", "late:explode"}));
}

// Recorder has no destructor of its own, so leaving the bus is the work of its base. The run is
// destroyed before its turn and must be neither called nor counted.
TEST_F(EventDispatcherTest, DestroyedListenerLeavesTheBus) {
    auto run = std::make_unique<Recorder>("run", &log);
    Recorder store("store", &log);
    store.onEvent = [&] { run.reset(); }; // the run goes while the broadcast is on
    BrovikEventDispatcher::addListener(&store);
    BrovikEventDispatcher::addListener(run.get());
    BrovikEventDispatcher::onLevelObjectEvent(nullptr, "reached_goal");
    EXPECT_EQ(BrovikEventDispatcher::getNumListeners(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"store:reached_goal"}));
}

} // namespace
