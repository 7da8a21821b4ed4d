// The ghost in a run: where its mesh stands at chosen ticks of a hand-made row, and rows that
// do not keep the replay's rules.
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "dataDef/LevelRecords.h"
#include "game/GhostVehicleRecorder.h"

namespace {

using course::flat;
using course::obj;
using course::objects;

const std::string COURSE_OBJECTS = objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0));
const std::string FLAT = flat(-1000, 12000);

// The fraction of the way from one sample to the next at each tick of a sample's three.
constexpr double F0 = 0.3333, F1 = 1 / 3.0 + 0.3333, F2 = 2 / 3.0 + 0.3333;

class GhostRunTest : public WorldTest {
protected:
    // Starts a run of the hand-made course whose built-in run is `row`, up to the start signal.
    void startWithRow(const std::vector<int>& row) {
        LevelRecords::data() = {{"T01", row}};
        LevelData::init(pugi::xml_document());
        start(COURSE_OBJECTS, FLAT);
        while (!run->game().hasStarted()) {
            ASSERT_TRUE(run->frame()) << run->brokenReason();
            if (run->game().isCreated() && !run->game().hasStarted()) {
                ASSERT_NE(run->game().ghost(), nullptr);
                ASSERT_EQ(run->game().ghost()->position.z, -10000) << "out of sight until the countdown ends";
            }
        }
        ASSERT_EQ(run->game().getGameTick(), 1) << "the start frame replayed tick 0";
    }
    // Frames until the ghost has been placed for game tick t.
    void untilTick(int t) {
        while (run->game().getGameTick() <= t) ASSERT_TRUE(run->frame());
    }
    void expectGhostAt(double x, double y, double rotation) {
        const auto& g = *run->game().ghost();
        const int t = run->game().getGameTick() - 1;
        EXPECT_NEAR(g.position.x, x, 1e-9) << "tick " << t;
        EXPECT_NEAR(g.position.y, y, 1e-9) << "tick " << t;
        EXPECT_EQ(g.position.z, 0) << "tick " << t;
        EXPECT_NEAR(g.rotation.z, rotation, 1e-9) << "tick " << t;
    }
};

TEST_F(GhostRunTest, GhostFollowsItsRowFromTheEndOfTheCountdown) {
    // Samples at ticks 0 to 18, a missing one at 6 (the vehicle crossing x = 0), a reset to a
    // checkpoint between ticks 12 and 15, and the recorder's zero tail after tick 18.
    std::vector<int> row = {100, 50, 0, 130, 80, 30, 0, 0, 0, 160, 90, 60, 190, 95, 700, 40, 20, 2, 45, 20, 3};
    row.resize(25, 0);
    startWithRow(row);
    const auto& ghost = *run->game().ghost();
    EXPECT_FALSE(ghost.castsShadows);
    EXPECT_DOUBLE_EQ(ghost.material->alpha, 0.3);

    struct Case {
        int tick;
        double x, y, rotation;
        const char* what;
    };
    const Case cases[] = {
        {0, 100, 50, 0, "ticks 0 to 2 hold the first sample"},
        {1, 100, 50, 0, ""},
        {2, 100, 50, 0, ""},
        {3, 100 + 30 * F0, 50 + 30 * F0, 30 * F0, "two ticks behind, between the samples of ticks 0 and 3"},
        {4, 100 + 30 * F1, 50 + 30 * F1, 30 * F1, ""},
        {5, 100 + 30 * F2, 50 + 30 * F2, 30 * F2, ""},
        {6, 100 + 30 * F2, 50 + 30 * F2, 30 * F2, "the missing sample freezes the ghost for six ticks"},
        {9, 100 + 30 * F2, 50 + 30 * F2, 30 * F2, ""},
        {11, 100 + 30 * F2, 50 + 30 * F2, 30 * F2, ""},
        {12, 160 + 30 * F0, 90 + 5 * F0, 60 + 640 * F0, "moving again from the sample of tick 9"},
        {15, 190 - 150 * F0, 95 - 75 * F0, 700 - 698 * F0, "the reset slides back within three ticks"},
        {16, 190 - 150 * F1, 95 - 75 * F1, 700 - 698 * F1, ""},
        {17, 190 - 150 * F2, 95 - 75 * F2, 700 - 698 * F2, "and turns through the whole difference"},
        {20, 40 + 5 * F2, 20, 2 + F2, "the last sample, just short of it"},
        {21, 40 + 5 * F2, 20, 2 + F2, "the zero tail: it stays"},
        {30, 40 + 5 * F2, 20, 2 + F2, "past the end of the row"},
        {300, 40 + 5 * F2, 20, 2 + F2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        untilTick(c.tick);
        expectGhostAt(c.x, c.y, c.rotation);
    }
}

TEST_F(GhostRunTest, RowWithoutAZeroTailStopsAtItsEnd) {
    // 27 values: the last sample (tick 24) ends the vector.
    std::vector<int> row;
    for (int t = 0; t <= 24; t += 3) row.insert(row.end(), {100 + t, 50, t});
    ASSERT_EQ(row.size(), 27u);
    startWithRow(row);
    untilTick(26);
    expectGhostAt(121 + 3 * F2, 50, 21 + 3 * F2);
    untilTick(40);
    expectGhostAt(121 + 3 * F2, 50, 21 + 3 * F2);
}

TEST_F(GhostRunTest, EmptyRowGivesAGhostThatIsNeverPlaced) {
    startWithRow({});
    untilTick(30);
    EXPECT_EQ(run->game().ghost()->position.z, -10000);
}

TEST_F(GhostRunTest, CourseWithoutARowHasNoGhostAndPlaysOn) {
    LevelRecords::data().clear();
    LevelData::init(pugi::xml_document());
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 1500, 0)), FLAT, "0 up on\n");
    untilCreated();
    EXPECT_FALSE(run->game().ghostRecorder().hasData());
    run->runToEnd();
    EXPECT_EQ(run->game().ghost(), nullptr);
    EXPECT_TRUE(run->game().isLevelComplete());
}

// Rows that no recorder makes: replay never reads past their end, and places the ghost only
// from samples that lie whole inside the row.
TEST(GhostBadRows, ReplayStaysInsideTheRow) {
    struct Case {
        const char* name;
        std::vector<int> row;
        int placedUpTo; // the last tick that places the ghost; -1 for none
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"one value", {100}, -1},
        {"two values", {100, 50}, -1},
        {"one sample", {100, 50, 7}, 2},
        {"x of a second sample only", {100, 50, 7, 130}, 2},
        {"x and y of a second sample", {100, 50, 7, 130, 80}, 2},
        {"breaks the invariant in the last slot", {100, 50, 7, 130, 80, 30, 160}, 5},
        {"breaks it in the last two slots", {100, 50, 7, 130, 80, 30, 160, 90}, 5},
        {"not a multiple of three, zero tail", {100, 50, 7, 130, 80, 30, 0, 0, 0, 0}, 5},
        {"huge values", {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GhostVehicleRecorder r;
        // A copy holds exactly its values: a read past the end leaves the allocation.
        r.setData(std::make_shared<const std::vector<int>>(c.row));
        int lastPlaced = -1;
        for (int tick = 0; tick < static_cast<int>(c.row.size()) + 30; ++tick) {
            if (std::optional<GhostVehicleRecorder::Pose> p = r.replay(tick)) {
                lastPlaced = tick;
                EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->rotationZ));
            }
        }
        EXPECT_EQ(lastPlaced, c.placedUpTo);
    }
}

TEST_F(GhostRunTest, RowBreakingTheInvariantPlaysLikeItsWholeSamples) {
    startWithRow({100, 50, 7, 130, 80, 30, 160});
    untilTick(5);
    expectGhostAt(100 + 30 * F2, 50 + 30 * F2, 7 + 23 * F2);
    untilTick(12);
    expectGhostAt(100 + 30 * F2, 50 + 30 * F2, 7 + 23 * F2);
}

} // namespace
