/*
 * Runs the timed refill of a tank by RecoverObserver and the Vrin facade against a manual clock,
 * so that every minute passes by hand. A tick reads the period's start from the facade's storage,
 * lets an observer credit whole periods or report a countdown, and writes the start back. The
 * tests check three results together: the tank's level, the texts and recover calls logged by a
 * gauge, and the stored start. A restart is played by resetting the facade and replacing the clock
 * while the storage folder stays. The last test puts Persistent in the tank's place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Persistent.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "cn/Quenzel/RecoverObserver.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/Debug.h"

namespace {

// Epoch milliseconds, far below 2^53, so times held as double stay exact and can be compared with
// EXPECT_EQ.
constexpr int64_t kEpoch = 1'800'000'000'000;
// Contains the name "Gas" given to the observers; the tests read and plant the start under this
// key directly, so it must match what the tick uses.
const std::string kKey = "recover_Gas_start_at";

// The value an observer refills, with a clamping setter like the saved progress's oil.
struct Tank {
    double gas = 100;
    double get() const { return gas; }
    // The clamp absorbs a credit that overshoots: 95 plus 10 periods ends at 100, not 105.
    void set(double v) { gas = std::clamp(v, 0.0, 100.0); }
};

// One observer with its callback log.
struct Gauge {
    // A countdown such as "00:30" while a period runs, an empty string when a credit was made.
    std::vector<std::string> texts;
    int recovers = 0;
    std::unique_ptr<RecoverObserver> observer;
    // The callbacks hold references to the tank and to this gauge, so the tank must outlive the
    // gauge and the gauge must not move in memory. The fixture therefore keeps gauges behind
    // unique_ptr.
    Gauge(Tank& tank, int minutes = 1) {
        observer = std::make_unique<RecoverObserver>(
            [&tank] { return tank.get(); }, [&tank](double v) { tank.set(v); }, "Gas", 100, minutes,
            [this](const std::string& t) { texts.push_back(t); }, [this] { ++recovers; });
    }
};

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { restart(kEpoch); }
    // The gauges go while the facade still has its list, and the facade is reset before the clock
    // it was given by raw pointer is destroyed with the fixture.
    void TearDown() override {
        gauges.clear();
        Vrin::resetForTests();
    }
    // A new process: fresh facade state and millisecond timer, the same storage folder.
    void restart(int64_t epochNow) {
        // The reset comes before the assignment below destroys the clock that the facade has been
        // using.
        Vrin::resetForTests();
        clock = std::make_unique<plat::ManualClock>(0, epochNow);
        Vrin::setClock(clock.get());
        Vrin::setStorageFolder(dir.path());
    }
    // The tank at that level with a gauge of it on the facade's list, as an oil gauge does.
    Gauge& watch(double gas, int minutes = 1) {
        // Writes the field itself, so the level is taken as given without the clamp. The returned
        // reference stays valid when more gauges are added, as the vector holds pointers.
        tank.gas = gas;
        gauges.push_back(std::make_unique<Gauge>(tank, minutes));
        Vrin::addRecoverObserver(gauges.back()->observer.get());
        return *gauges.back();
    }
    // Gives -1 for an absent key, to tell "never started" from the 0 that marks an ended period.
    double stored() {
        auto& data = Vrin::storage().data();
        return data.contains(kKey) ? data[kKey].get<double>() : -1;
    }
    // Reads the file rather than the facade's memory, so a start that was set but not written out
    // shows up as a difference from stored(). Unparsable content gives a discarded value instead
    // of an exception, and so -1.
    double storedOnDisk() {
        auto j = nlohmann::json::parse(TestFiles::read(Vrin::storage().path()), nullptr, false);
        return j.is_object() && j.contains(kKey) ? j[kKey].get<double>() : -1;
    }
    // Calls the timer's handler directly; no scheduler runs here, and time moves by clock->advance
    // alone.
    void tick() { Vrin::instance().onRecoverTimer(); }
    double now() { return Vrin::serverTime(); }

    TempDir dir;
    std::unique_ptr<plat::ManualClock> clock;
    Tank tank;
    std::vector<std::unique_ptr<Gauge>> gauges;
};

// A negative elapsedMs places the start in the future.
struct UpdateCase {
    double elapsedMs;
    double before;
    bool credited;
    double after;
    const char* text;
};

class UpdateOnTimeTest : public RecoveryTest, public ::testing::WithParamInterface<UpdateCase> {};

// Bypasses the store and hands the observer a start time directly, which isolates the arithmetic
// from the tick. One call must give exactly one text, whether or not it credits.
TEST_P(UpdateOnTimeTest, CreditsWholePeriodsOrCountsDown) {
    const UpdateCase c = GetParam();
    tank.gas = c.before;
    Gauge gauge(tank);
    EXPECT_EQ(gauge.observer->updateOnTime(now() - c.elapsedMs), c.credited);
    EXPECT_EQ(tank.gas, c.after);
    ASSERT_EQ(gauge.texts.size(), 1u);
    EXPECT_EQ(gauge.texts[0], c.text);
    EXPECT_EQ(gauge.recovers, c.credited ? 1 : 0);
}

// Remaining time is cut to whole seconds: 59500 ms elapsed leaves 500 ms, shown as "00:00" but not
// yet credited. 630000 ms holds ten whole periods, so 80 becomes 90. A start 30 s ahead leaves 60
// + 30 = 90 s, "01:30".
INSTANTIATE_TEST_SUITE_P(OneMinute, UpdateOnTimeTest,
                         ::testing::Values(UpdateCase{0, 99, false, 99, "01:00"}, UpdateCase{1, 99, false, 99, "00:59"},
                                           UpdateCase{59000, 99, false, 99, "00:01"},
                                           UpdateCase{59500, 99, false, 99, "00:00"},
                                           UpdateCase{59999, 99, false, 99, "00:00"},
                                           UpdateCase{60000, 99, true, 100, ""}, UpdateCase{60000, 50, true, 51, ""},
                                           UpdateCase{630000, 80, true, 90, ""}, UpdateCase{600000, 95, true, 100, ""},
                                           UpdateCase{-30000, 50, false, 50, "01:30"},
                                           UpdateCase{-90000, 50, false, 50, "02:30"}));

// Minutes are not folded into hours, so a period of 120 minutes starts at "120:00".
TEST_F(RecoveryTest, LongPeriodShowsAllItsMinutes) {
    Gauge& gauge = watch(10, 120);
    gauge.observer->updateOnTime(now());
    EXPECT_EQ(gauge.texts.back(), "120:00");
}

// The key is not even created, hence -1 rather than 0.
TEST_F(RecoveryTest, FullTankWithNoPeriodDoesNothing) {
    Gauge& gauge = watch(100);
    tick();
    EXPECT_EQ(stored(), -1);
    EXPECT_TRUE(gauge.texts.empty());
}

// The first tick finds no start and stores one, on disk too. At 30 s the same start gives "00:30";
// at 60 s one unit is credited, 90 to 91, and since the tank is still not full a new period
// begins.
TEST_F(RecoveryTest, PeriodStartsCreditsAndEnds) {
    Gauge& gauge = watch(99);
    tick();
    const double start = now();
    EXPECT_EQ(stored(), start);
    EXPECT_EQ(storedOnDisk(), start);
    EXPECT_EQ(gauge.texts, (std::vector<std::string>{"01:00"}));
    tank.set(90); // burning oil does not restart the period
    clock->advance(30000);
    tick();
    EXPECT_EQ(stored(), start);
    EXPECT_EQ(gauge.texts.back(), "00:30");
    clock->advance(30000);
    tick();
    EXPECT_EQ(tank.gas, 91);
    EXPECT_EQ(gauge.texts.back(), "");
    EXPECT_EQ(gauge.recovers, 1);
    EXPECT_EQ(stored(), now()); // next period from this tick
}

// The credit 99 + 1 reaches the maximum, so the start becomes 0 instead of the current time, and
// later ticks give no text.
TEST_F(RecoveryTest, CreditThatFillsTheTankEndsThePeriod) {
    Gauge& gauge = watch(99);
    tick();
    clock->advance(60000);
    tick();
    EXPECT_EQ(tank.gas, 100);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(storedOnDisk(), 0);
    const size_t calls = gauge.texts.size();
    clock->advance(60000);
    tick();
    EXPECT_EQ(gauge.texts.size(), calls);
}

// The tick at 10 s still reports the running period, then sees the full tank and stores 0. That
// makes two texts in all, "01:00" and "00:50", and no recover call because nothing was credited.
TEST_F(RecoveryTest, BonusFillingTheTankMidPeriodReportsOnceMoreThenStops) {
    Gauge& gauge = watch(50);
    tick();
    tank.set(100);
    clock->advance(10000);
    tick();
    EXPECT_EQ(gauge.texts.back(), "00:50");
    EXPECT_EQ(stored(), 0);
    clock->advance(1000);
    tick();
    EXPECT_EQ(gauge.texts.size(), 2u);
    EXPECT_EQ(gauge.recovers, 0);
}

// Both observers use the same stored start. The first credits and replaces it, so the second
// already sees a period of age zero and must not credit again.
TEST_F(RecoveryTest, TwoObserversOfOneFieldShareOneCredit) {
    Gauge& first = watch(90);
    Gauge& second = watch(90);
    // Adding an observer that is already listed changes nothing; a second entry would make the
    // count 3.
    Vrin::addRecoverObserver(first.observer.get());
    EXPECT_EQ(Vrin::numRecoverObservers(), 2u);
    tick();
    clock->advance(60000);
    tick();
    EXPECT_EQ(tank.gas, 91);
    EXPECT_EQ(first.recovers, 1);
    EXPECT_EQ(second.recovers, 0);
    EXPECT_EQ(first.texts.back(), "");
    EXPECT_EQ(second.texts.back(), "01:00"); // the fresh period
}

// 630000 ms gives ten credits, 80 to 90. The new period starts at the tick itself, not at start +
// 600000, which is why the odd 30 s are dropped.
TEST_F(RecoveryTest, ClosedAppIsCreditedAtFirstTickAfterRestartAndRemainderIsLost) {
    watch(80);
    tick();
    gauges.clear();
    EXPECT_EQ(Vrin::numRecoverObservers(), 0u); // left the list with its gauge
    const double start = stored();
    restart(static_cast<int64_t>(start) + 630000); // closed for 10 min 30 s
    // The tank is not stored by the fixture, so its level is set again by hand.
    Gauge& gauge = watch(80);
    tick();
    EXPECT_EQ(tank.gas, 90);
    EXPECT_EQ(gauge.recovers, 1);
    EXPECT_EQ(stored(), start + 630000);
}

// A start 90 s ahead is within the accepted day, so it is kept as a running period: 60 + 90 = 150
// s remain, "02:30".
TEST_F(RecoveryTest, ServerClockBehindStoredStartCreditsNothing) {
    Vrin::storage().data()[kKey] = now() + 90000;
    Gauge& gauge = watch(70);
    tick();
    EXPECT_EQ(tank.gas, 70);
    EXPECT_EQ(gauge.texts.back(), "02:30");
}

// Only a positive time counts as a running period. Anything else a damaged or edited store
// may hold (not a number, negative), and a start more than a day after the server clock (one
// written while a server claimed a far-future time), reads as no period: the tick starts one
// now, so the tank refills instead of waiting for ever.
TEST_F(RecoveryTest, StoredStartThatIsNoTimeCountsAsNoPeriod) {
    const double day = 86400000;
    // kEpoch + day + 1 is one millisecond past the limit. 9.3e18 and above do not fit in int64_t,
    // so they must be rejected before any conversion to an integer.
    const nlohmann::json values[] = {"soon", true, nullptr, nlohmann::json::array({1}), nlohmann::json::object(),
                                     -5.0, -1e300, std::numeric_limits<double>::quiet_NaN(), 1e300,
                                     1.7976931348623157e308, 9.3e18, kEpoch + day + 1, 4.1e12};
    for (const nlohmann::json& value : values) {
        SCOPED_TRACE(value.dump());
        // Drops the previous round's gauge, so that one observer is listed and its texts begin
        // empty.
        gauges.clear();
        Vrin::storage().data()[kKey] = value;
        Gauge& gauge = watch(70);
        tick();
        EXPECT_EQ(tank.gas, 70);
        EXPECT_EQ(stored(), now());
        EXPECT_EQ(gauge.texts, (std::vector<std::string>{"01:00"}));
    }
}

// The callback destroys the observer while the tick is walking the list and is still inside that
// observer's call. The tick must not touch it afterwards. The second tick means that the other
// observer need not be reached in the walk where the list shrank.
TEST_F(RecoveryTest, ObserverMayGoInsideItsOwnCallback) {
    std::unique_ptr<RecoverObserver> doomed;
    doomed = std::make_unique<RecoverObserver>(
        [this] { return tank.get(); }, [this](double v) { tank.set(v); }, "Gas", 100, 1,
        [&doomed](const std::string&) { doomed.reset(); }, nullptr);
    Vrin::addRecoverObserver(doomed.get());
    Gauge& other = watch(50);
    tick();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(Vrin::numRecoverObservers(), 1u);
    tick();
    EXPECT_FALSE(other.texts.empty());
}

// Traces real oil: 40.6 + 1 = 41.6 is saved and loads as 41, then 200 s closed hold three whole
// minutes, giving 44.
TEST_F(RecoveryTest, SavedOilRefillsByTheMinuteAcrossARestart) {
    plat::Scheduler scheduler(*clock);
    int saves = 0;
    auto makeObserver = [&] {
        // The recover callback does the saving, so a credit reaches the disk without further calls
        // from the test.
        return std::make_unique<RecoverObserver>(
            [] { return Persistent::getGas(); }, [](double v) { Persistent::setGas(v); }, "Gas", 100, 1, nullptr,
            [&saves] {
                ++saves;
                Persistent::saveGas();
            });
    };
    auto progress = std::make_unique<Persistent>(dir.path(), &scheduler);
    Persistent::setGas(40.6); // a run burnt oil
    Persistent::saveGas();
    auto observer = makeObserver();
    Vrin::addRecoverObserver(observer.get());
    tick();
    clock->advance(60000);
    tick();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 41.6);
    const double start = stored();
    observer.reset();
    progress.reset();

    // Closed for 3 min 20 s.
    restart(static_cast<int64_t>(start) + 200000);
    plat::Scheduler scheduler2(*clock);
    progress = std::make_unique<Persistent>(dir.path(), &scheduler2);
    EXPECT_EQ(Persistent::getGas(), 41); // whole litres at load
    observer = makeObserver();
    Vrin::addRecoverObserver(observer.get());
    tick();
    EXPECT_EQ(Persistent::getGas(), 44);
    // One save per credit event, not per unit: the three units after the restart count once.
    EXPECT_EQ(saves, 2);
    observer.reset();
    progress.reset();
    // Loading once more proves that 44 came from the file and not from memory.
    progress = std::make_unique<Persistent>(dir.path(), &scheduler2);
    EXPECT_EQ(Persistent::getGas(), 44);
}

} // namespace
