#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotSearch.h"
#include "util/misc/Updater.h"

using namespace course;

namespace {

// Level ground, a ramp up to a lip at 1600, a pit with a deadly floor, and a lower landing.
std::string jumpCourse() {
    return flat(-1000, 1000) + piece({{1000, -200}, {1600, -200}, {1600, 70}, {1000, 0}}) +
           piece({{1600, -400}, {2000, -400}, {2000, -300}, {1600, -300}}) + flat(2000, 6000, -40);
}
std::string jumpObjects() {
    return objects(obj("checkp_1", 200, 40) + obj("checkp_2", 2400, 0) + obj("death_1", 1800, -290, 0, 400, 20) +
                   obj("goal_1", 4000, 0));
}

} // namespace

// Autopilot runs of the test's own small courses.
class AutopilotRunTest : public WorldTest {
protected:
    // The same course driven by a script.
    nlohmann::json replay(HeadlessRun::Settings s, const std::string& script) {
        std::string error;
        EXPECT_TRUE(s.inputs.parse(script, &error)) << error;
        Updater::getInstance().resetTick();
        HeadlessRun r(s);
        r.runToEnd();
        return r.report();
    }
    void SetUp() override {
        WorldTest::SetUp();
        useShippedTuning();
    }
};

TEST_F(AutopilotRunTest, ClearsAJumpAndItsScriptReplaysTheSameRun) {
    const HeadlessRun::Settings s = prepare(jumpObjects(), jumpCourse(), 1500);
    AutopilotSearch search(s, {});
    const AutopilotSearch::Outcome o = search.runOnce({});
    ASSERT_FALSE(o.broken) << o.report.dump();
    EXPECT_TRUE(o.reachedGoal) << o.report.dump();
    EXPECT_EQ(o.resets, 0);
    EXPECT_THAT(o.script, ::testing::StartsWith("0 up on\n"));
    EXPECT_EQ(replay(s, o.script), o.report);
}

TEST_F(AutopilotRunTest, PressesResetAtAWallAndTheReplayPressesItToo) {
    // A wall far too high to climb.
    const std::string statics = flat(-1000, 3000) + piece({{800, 0}, {900, 0}, {900, 600}, {800, 600}});
    const HeadlessRun::Settings s = prepare(objects(obj("checkp_1", 200, 40) + obj("goal_1", 2000, 0)), statics, 700);
    AutopilotSearch search(s, {});
    const AutopilotSearch::Outcome o = search.runOnce({});
    EXPECT_FALSE(o.reachedGoal);
    EXPECT_GE(o.resets, 1);
    EXPECT_THAT(o.script, ::testing::HasSubstr(" reset\n"));
    EXPECT_NEAR(o.troubleX, 760, 60);
    EXPECT_EQ(replay(s, o.script), o.report);
}

TEST_F(AutopilotRunTest, ALostRunLeavesTheHookHarmless) {
    const HeadlessRun::Settings s = prepare(jumpObjects(), jumpCourse(), 200);
    HeadlessRun r(s);
    {
        Autopilot pilot;
        pilot.attach(r);
        for (int i = 0; i < 250; ++i) r.frame();
    }
    // The autopilot is gone; the run goes on without it and its keys stay as they were.
    r.runToEnd();
    EXPECT_TRUE(r.hud().up);
}

TEST_F(AutopilotRunTest, SearchKeepsTheBestRunWithinItsBudget) {
    const HeadlessRun::Settings s = prepare(jumpObjects(), jumpCourse(), 1500);
    AutopilotSearch::Options opt;
    opt.maxRuns = 12;
    AutopilotSearch search(s, opt);
    AutopilotParams slow;
    slow.topSpeed = 150; // too slow for the pit
    const AutopilotSearch::Outcome start = AutopilotSearch(s, {}).runOnce(slow);
    EXPECT_FALSE(start.qualifies());
    const AutopilotSearch::Outcome best = search.search(slow);
    EXPECT_LE(search.runs(), 12);
    EXPECT_TRUE(best.qualifies()) << best.params.toText();
    EXPECT_LT(best.cost(), start.cost());
    EXPECT_EQ(replay(s, best.script), best.report);
}

TEST_F(AutopilotRunTest, SearchStopsWhenItsTimeRunsOutAndShowsWhereItIs) {
    // A wall far too high to climb: the search tries setting after setting, hundreds of runs.
    const std::string statics = flat(-1000, 3000) + piece({{800, 0}, {900, 0}, {900, 600}, {800, 600}});
    const HeadlessRun::Settings s = prepare(objects(obj("checkp_1", 200, 40) + obj("goal_1", 2000, 0)), statics, 700);
    struct Case {
        const char* name;
        double budget;
    } cases[] = {
        {"no time at all: the first run stops at its first frame", 1e-9},
        {"time for a few runs", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutopilotSearch::Options opt;
        opt.timeBudget = c.budget;
        opt.progressEvery = 0; // a line at every chance
        std::vector<std::string> lines;
        opt.progress = [&](const std::string& line) { lines.push_back(line); };
        AutopilotSearch search(s, opt);
        const AutopilotSearch::Outcome best = search.search({});
        EXPECT_TRUE(search.outOfTime());
        EXPECT_LT(search.runs(), opt.maxRuns);
        if (search.runs() == 1) {
            // The stopped run is no result.
            EXPECT_TRUE(best.outOfTime);
            EXPECT_FALSE(best.reachedGoal);
        } else {
            // A run the budget stopped never replaces one that finished.
            EXPECT_FALSE(best.outOfTime);
            EXPECT_EQ(replay(s, best.script), best.report);
            ASSERT_FALSE(lines.empty());
            EXPECT_THAT(lines.front(), ::testing::MatchesRegex("run 1, tick -?[0-9]+, 0 s of 1 s; best so far: none yet"));
            EXPECT_THAT(lines.back(), ::testing::MatchesRegex("run [0-9]+, tick -?[0-9]+, [01] s of 1 s; best so far: goal no, resets [0-9]+, time [0-9]+ ms"));
        }
    }
}

TEST_F(AutopilotRunTest, TheProfileHoldsTheCourseObjectsButNotTheCar) {
    // A board lying across a gap from 1000 to 1200.
    const std::string statics = flat(-1000, 1000) + flat(1200, 3000);
    start(objects(obj("checkp_1", 200, 40) + obj("board_1", 1100, 5, 0, 300, 10) + obj("goal_1", 2500, 0)), statics, "", 10);
    untilCreated();
    run->frame();
    const CourseProfile p = CourseProfile::fromLevel(*run->game().getLevel());
    EXPECT_NEAR(p.heightAt(1100), 10, 1); // the board's top
    EXPECT_NEAR(p.heightAt(200), 0, 1e-6);  // the ground under the car, not the car's roof
    EXPECT_NEAR(p.goalX(), 2500, 1e-6);
    EXPECT_THAT(p.checkpoints(), ::testing::ElementsAre(200));
}
