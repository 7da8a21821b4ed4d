/*
 * Exercises the saved player progress from end to end: values are set through the static interface
 * or by finishing a course, then read back from memory, from the file, or after reopening.
 * Finished runs reach the store through the event bus, on which the store registers itself.
 * Results refer to courses by position, so the course fixture must be loaded before a store is
 * opened. Several tests seed a damaged file first and expect the store to drop only what it cannot
 * use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "CourseFixture.h"
#include "Persistent.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "game/GhostVehicleRecorder.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/SharedObject.h"
#include "util/data/PlayerProfile.h"
#include "util/misc/Debug.h"

namespace {

class PersistentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::enabled = false;
        BrovikEventDispatcher::resetForTests();
        LevelData::resetForTests();
        Config::resetForTests();
        loadCourseFixture();
    }
    void TearDown() override {
        // The store goes first, while the bus it is registered on and the courses its results
        // refer to are still in place.
        store.reset();
        BrovikEventDispatcher::resetForTests();
        LevelData::resetForTests();
        Config::resetForTests();
        Debug::enabled = true;
    }
    void open() {
        // Closes the old store before the new one reads the same file, so pending changes are
        // written first and two stores never overlap.
        store.reset();
        store = std::make_unique<Persistent>(dir.path(), &scheduler);
    }
    // Writes a store file as an earlier run would have left it.
    void seed(const nlohmann::json& data) {
        auto so = plat::SharedObject::open(dir.path(), Persistent::STORE_NAME);
        so->data() = data;
        ASSERT_TRUE(so->flush());
    }
    nlohmann::json onDisk() {
        std::string text = TestFiles::read(Persistent::getPlayerProfile().storePath());
        // Parsing without exceptions turns a damaged file into a discarded value, so the caller's
        // comparison fails instead of the test aborting. The path comes from the profile, so a
        // store should be open.
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    }
    // Sends the result over the bus as the game does, so it arrives only if the store is
    // registered as a listener.
    void finish(int courseIndex, int stopwatch, int bonus = 0) {
        LevelResult r(LevelData::getLevel(courseIndex));
        r.stopWatchTime = stopwatch;
        r.addBonusTime(bonus);
        BrovikEventDispatcher::onLevelComplete(r);
    }

    TempDir dir;
    plat::ManualClock clock{0};
    plat::Scheduler scheduler{clock};
    std::unique_ptr<Persistent> store;
};

TEST_F(PersistentTest, EmptyStoreStartsWithDefaultsAndMachineIdReachesDiskWithFirstSave) {
    open();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 0);
    EXPECT_EQ(Persistent::getGas(), 100);
    EXPECT_EQ(Persistent::getVehicleLookText(), "classic|blue_squid|true|null");
    EXPECT_EQ(Persistent::getDailyBonusTime(), 0);
    EXPECT_TRUE(Persistent::hasUnlocked("blue_squid"));
    EXPECT_FALSE(Persistent::hasUnlocked("fast_fire"));
    EXPECT_TRUE(Persistent::getPlayerProfile().hasValue("machineID"));
    // The machine id exists in memory at once, but opening alone writes no file; the first save of
    // any kind carries it to disk.
    EXPECT_FALSE(std::filesystem::exists(Persistent::getPlayerProfile().storePath()));
    Persistent::saveGas();
    nlohmann::json disk = onDisk();
    EXPECT_TRUE(disk["machineID"].is_string());
    EXPECT_EQ(disk["gas"], "100");
    EXPECT_TRUE(BrovikEventDispatcher::hasListener(store.get()));
}

TEST_F(PersistentTest, GasWritesAreClamped) {
    open();
    struct { double in, out; } cases[] = {{110, 100}, {-3, 0}, {57.5, 57.5}, {100, 100}};
    for (auto c : cases) {
        Persistent::setGas(c.in);
        EXPECT_EQ(Persistent::getGas(), c.out) << c.in;
    }
}

// Oil is stored as text and cut towards zero on loading, so "57.84" gives 57 and "-4.5" gives -4.
// Unlike setGas, loading does not limit it to 0..100, and 250 stays 250. Anything that is not a
// usable number in text form falls back to a full 100.
TEST_F(PersistentTest, StoredOilLoadsTruncatedAndUnclamped) {
    struct Case {
        nlohmann::json stored;
        double loaded;
    } cases[] = {{"57.84", 57}, {"250", 250}, {"0", 0}, {"abc", 100}, {"", 100}, {40, 100} /* not a text */,
                 {nullptr, 100}, {"1e999", 100}, {"999999.9", 999999}, {"-4.5", -4},
                 // Absurd amounts are damage, not oil: converting them to whole litres was undefined.
                 {"1e300", 100}, {"-1e300", 100}, {"nan", 100}, {"9223372036854775808", 100}};
    for (const Case& c : cases) {
        store.reset();
        seed({{"gas", c.stored}});
        open();
        EXPECT_EQ(Persistent::getGas(), c.loaded) << c.stored.dump();
    }
}

// Each entry is judged on its own: of the five results only D05 survives, since the others have a
// position outside the catalogue, no fields, the wrong type or an unreadable time. An existing
// machine id is kept, not replaced.
TEST_F(PersistentTest, CorruptValuesAreDroppedNotFatal) {
    seed({{"lvls", {"D05|0|18000|0", "B04|0|9000|9", "junk", 17, "C04|0|x|2"}},
          {"vehicle", 12},
          {"dailybonus", "yesterday"},
          {"rc", {{"D05", {1, 1e300, "x", -2.5}}, {"B04", "none"}}},
          {"machineID", "abc"}});
    open();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 1);
    ASSERT_NE(Persistent::getLevelResult("D05"), nullptr);
    EXPECT_EQ(Persistent::getLevelResult("D05")->getFinalTime(), 18000);
    EXPECT_EQ(Persistent::getLevelResult("B04"), nullptr);
    EXPECT_EQ(Persistent::getVehicleLookText(), Persistent::DEFAULT_LOOK);
    EXPECT_EQ(Persistent::getDailyBonusTime(), 0);
    EXPECT_EQ(Persistent::getPlayerProfile().getString("machineID"), "abc");
    // Ghosts are only handed out while recording is on, so the flag is raised just for these
    // checks.
    Config::recordingEnabled = true;
    ASSERT_NE(Persistent::getGhostDataForLevel("D05"), nullptr);
    // Unusable ghost numbers become 0 instead of being left out, so later values keep their index
    // and with it their tick; -2.5 is cut to -2.
    EXPECT_EQ(*Persistent::getGhostDataForLevel("D05"), (std::vector<int>{1, 0, 0, -2}));
    EXPECT_EQ(Persistent::getGhostDataForLevel("B04"), nullptr);
    Config::recordingEnabled = false;

    store.reset();
    // A single text where a list belongs is ignored, even though the text itself would be a valid
    // result.
    seed({{"lvls", "D05|0|18000|0"}});
    open();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 0);
}

// The file breaks off in the middle of a text, like a write that was cut short. The store then
// starts from defaults instead of failing to open.
TEST_F(PersistentTest, UnparsableFileOpensEmpty) {
    std::filesystem::create_directories(dir.path());
    open();
    const std::string path = Persistent::getPlayerProfile().storePath();
    // The store was opened only to learn its path; it must be closed before the file is replaced,
    // or closing it later could overwrite the damage.
    store.reset();
    TestFiles::write(path, "{\"lvls\": [\"D05|0|18");
    open();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 0);
    EXPECT_EQ(Persistent::getGas(), 100);
}

// The limit is 64 levels including the store object: 63 nested lists load, 64 do not. The oil
// value shows which happened, 42 from the file or the default 100.
TEST_F(PersistentTest, StoreNestedTooDeeplyToSaveOpensEmptyAndSavesAgain) {
    std::filesystem::create_directories(dir.path());
    open();
    const std::string path = Persistent::getPlayerProfile().storePath();
    struct Case {
        int depth;
        bool loads;
    } cases[] = {{63, true}, {64, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        store.reset();
        // The store object is one level; its "deep" value holds the rest.
        TestFiles::write(path, R"({"gas":"42","deep":)" + std::string(static_cast<size_t>(c.depth), '[') +
                                 std::string(static_cast<size_t>(c.depth), ']') + "}");
        open();
        EXPECT_EQ(Persistent::getGas(), c.loads ? 42 : 100);
        // Whatever loaded can be saved, and the saved file loads again.
        finish(0, 20000);
        store.reset();
        open();
        EXPECT_EQ(Persistent::getNumLevelsCompleted(), 1);
    }
}

// The flags describe the latest finish only. At 13000 the silver limit of 14000 is met and the
// paint is new; at 7000 the gold medal carries the same paint, so the run is a record without an
// unlock.
TEST_F(PersistentTest, RecordAndUnlockFlagsOverSuccessiveFinishes) {
    open();
    // Course 1 (B04): gold 7700, silver 14000 unlocking fast_fire, bronze 17500.
    struct Step {
        int stopwatch;
        bool record;
        bool unlock;
        int best;
    } steps[] = {
        {17000, true, false, 17000}, // bronze: a record without unlock
        {13000, true, true, 13000},  // silver: unlocks the paint
        {7000, true, false, 7000},   // gold: already owned
        {15000, false, false, 7000}, // slower: nothing
        {7000, false, false, 7000},  // equal: no record
    };
    for (const Step& s : steps) {
        finish(1, s.stopwatch);
        EXPECT_EQ(Persistent::lastPlayResultedRescord(), s.record) << s.stopwatch;
        EXPECT_EQ(Persistent::lastPlayResultedInUnlock(), s.unlock) << s.stopwatch;
        EXPECT_EQ(Persistent::getLevelResult("B04")->getFinalTime(), s.best);
        // Saved whether or not it was a record.
        EXPECT_EQ(onDisk()["lvls"], nlohmann::json({"B04|0|" + std::to_string(s.best) + "|1"}));
    }
    EXPECT_TRUE(Persistent::hasUnlocked("fast_fire"));
    EXPECT_EQ(Persistent::getNumLevelsWithGold(), 1);
}

// The final times are 5000, -1000, 0 and -3000. Since the lowest wins with its sign, 0 does not
// beat -1000, and the sign has to survive both the file and the reopening for later comparisons to
// hold.
TEST_F(PersistentTest, NegativeFinalTimesAreStoredAndComparedSigned) {
    open();
    struct Step {
        int stopwatch, bonus;
        bool record;
        int best;
    } steps[] = {
        {5000, 0, true, 5000},
        {9000, 10000, true, -1000}, // the bonus beats the stopwatch by a second
        {1000, 1500, false, -1000}, // 0 is slower than -1000
        {0, 3000, true, -3000},
    };
    for (const Step& s : steps) {
        finish(1, s.stopwatch, s.bonus);
        EXPECT_EQ(Persistent::lastPlayResultedRescord(), s.record) << s.stopwatch << " " << s.bonus;
        EXPECT_EQ(onDisk()["lvls"], nlohmann::json({"B04|0|" + std::to_string(s.best) + "|1"}));
    }
    store.reset();
    open();
    ASSERT_NE(Persistent::getLevelResult("B04"), nullptr);
    EXPECT_EQ(Persistent::getLevelResult("B04")->getFinalTime(), -3000);
    EXPECT_EQ(Persistent::getLevelResult("B04")->getMedal()->type, "g");
}

TEST_F(PersistentTest, ProgressSurvivesReopening) {
    open();
    finish(0, 18500);
    // At 60000 this run is slower than the bronze limit of 35000, yet it counts as a completed
    // course without a medal.
    finish(2, 60000);
    Persistent::setGas(42.25);
    // Slower than the 18000 already stored, so the best time must stay as it is.
    finish(0, 30000);
    store.reset();
    open();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 2);
    EXPECT_EQ(Persistent::getLevelResult("D05")->getFinalTime(), 18000);
    EXPECT_EQ(Persistent::getLevelResult("C04")->getFinalTime(), 60000);
    EXPECT_EQ(Persistent::getGas(), 42); // saved as "42.25", loaded in whole litres
    EXPECT_EQ(Persistent::getNumLevelsWithGold(), 1);
    // With recording off, no ghosts are stored, but the key is there as an empty object.
    EXPECT_EQ(Persistent::getPlayerProfile().getValue("rc"), nlohmann::json::object());
}

// The changes at 0 and 500 ms book saves for 1000 and 1500. Nothing is on disk at 999; the save at
// 1000 writes the look current at that moment, black. The file is then deleted to prove that the
// second save at 1500 still runs and was not merged with the first.
TEST_F(PersistentTest, EachLookChangeBooksItsOwnSaveASecondLater) {
    open();
    const std::string path = Persistent::getPlayerProfile().storePath();
    Persistent::setVehicleLookText("brovik|shark|false|null");
    clock.advance(500);
    scheduler.dispatch();
    Persistent::setVehicleLookText("brovik|black|false|null");
    clock.advance(499);
    scheduler.dispatch();
    EXPECT_FALSE(std::filesystem::exists(path));
    clock.advance(1);
    scheduler.dispatch();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(onDisk()["vehicle"], "brovik|black|false|null");
    std::filesystem::remove(path);
    clock.advance(500);
    scheduler.dispatch();
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Closing the store writes the change that was still waiting, and the save booked with the
// scheduler must do nothing once the store is gone.
TEST_F(PersistentTest, LookChangedJustBeforeTheStoreClosesIsNotLost) {
    open();
    const std::string path = Persistent::getPlayerProfile().storePath();
    Persistent::setVehicleLookText("brovik|shark|false|null");
    store.reset(); // the app quits within the second
    clock.advance(2000);
    scheduler.dispatch(); // must not touch the closed store
    ASSERT_TRUE(std::filesystem::exists(path));
    open();
    EXPECT_EQ(Persistent::getVehicleLookText(), "brovik|shark|false|null");
}

// No clock is advanced here: the time is on disk as soon as the setter returns, stored as a number
// and not as text like the oil.
TEST_F(PersistentTest, DailyBonusSavesAtOnce) {
    open();
    Persistent::setDailyBonusTime(1.7e12);
    EXPECT_EQ(onDisk()["dailybonus"], 1.7e12);
    store.reset();
    open();
    EXPECT_EQ(Persistent::getDailyBonusTime(), 1.7e12);
}

// With mute on, both switches become "t" whatever was stored. With mute off only a stored "t"
// stays muted; a missing key, a number or an unknown text becomes "f", so later readers always
// find one of the two.
TEST_F(PersistentTest, StartupMuteKeepsThePlayersChoiceUnlessMuted) {
    struct Case {
        bool mute;
        nlohmann::json stored;
        const char* expected;
    } cases[] = {{true, "f", "t"}, {true, nullptr, "t"}, {false, "t", "t"}, {false, "f", "f"},
                 {false, nullptr, "f"}, {false, 1, "f"}, {false, "maybe", "f"}};
    for (const Case& c : cases) {
        store.reset();
        // Null stands for a key that is absent, so it seeds an empty store instead of a null
        // value.
        seed(c.stored.is_null() ? nlohmann::json::object() : nlohmann::json({{"sound_muted", c.stored}, {"music_muted", c.stored}}));
        open();
        Persistent::applyStartupMute(c.mute);
        EXPECT_EQ(Persistent::getPlayerProfile().getString("sound_muted"), c.expected) << c.stored.dump();
        EXPECT_EQ(Persistent::getPlayerProfile().getString("music_muted"), c.expected) << c.stored.dump();
    }
}

// A plain file takes the place of the folder, so nothing can be created beneath it. The failed
// save is reported by its return value, while the result and the record flag stay usable for the
// session.
TEST_F(PersistentTest, UnwritableStorageReportsFailureAndKeepsProgressInMemory) {
    const std::string blocker = dir.path() + "/not-a-folder";
    TestFiles::write(blocker, "x");
    store = std::make_unique<Persistent>(blocker, &scheduler);
    finish(0, 18000);
    EXPECT_FALSE(Persistent::getPlayerProfile().save());
    EXPECT_EQ(Persistent::getLevelResult("D05")->getFinalTime(), 18000);
    EXPECT_TRUE(Persistent::lastPlayResultedRescord());
}

// The first run is a record, but with recording off its ghost is dropped. The 20000 run stores the
// ghost that starts with 8, and the slower 25000 run must not replace it with 9.
TEST_F(PersistentTest, GhostOfARecordIsKeptOnlyWhileRecordingIsOn) {
    open();
    auto finishWithGhost = [&](int stopwatch, int x) {
        LevelResult r(LevelData::getLevel(0));
        r.stopWatchTime = stopwatch;
        r.ghostRecording = std::make_shared<GhostVehicleRecorder>();
        r.ghostRecording->record(x, 2, 3, 0);
        BrovikEventDispatcher::onLevelComplete(r);
    };
    finishWithGhost(30000, 7);
    EXPECT_EQ(Persistent::getGhostDataForLevel("D05"), nullptr);
    Config::recordingEnabled = true;
    finishWithGhost(20000, 8);
    finishWithGhost(25000, 9); // no record: the ghost stays
    ASSERT_NE(Persistent::getGhostDataForLevel("D05"), nullptr);
    EXPECT_EQ(Persistent::getGhostDataForLevel("D05")->at(0), 8);
    store.reset();
    open();
    ASSERT_NE(Persistent::getGhostDataForLevel("D05"), nullptr);
    // One sample at tick 0 grows the recording to 25 values, and the full length has to come back
    // from the file.
    EXPECT_EQ(Persistent::getGhostDataForLevel("D05")->size(), 25u);
}

// Clearing also reaches the disk at once and leaves an empty list under the key, so reopening
// cannot bring the old results back.
TEST_F(PersistentTest, ClearDataForgetsResults) {
    open();
    finish(0, 18000);
    store->clearData();
    EXPECT_EQ(Persistent::getNumLevelsCompleted(), 0);
    EXPECT_EQ(onDisk()["lvls"], nlohmann::json::array());
}

} // namespace
