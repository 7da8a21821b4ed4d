/*
 * Drives small courses frame by frame and checks what comes out: countdown, stopwatch, pickups,
 * flips, deaths, resets, awards, oil and the reasons given for broken courses. A test usually
 * starts a course, steps to a known point such as the start or the first event of a type, acts on
 * the game or the vehicle and then counts frames. Updater and Persistent are shared by the runs,
 * so a test that starts several courses drops the old run and calls resetAll before the next.
 * Course lengths are ten times those of the physics world and y is turned over: (500, 40) becomes
 * (50, -4).
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gmock/gmock.h>

#include "Persistent.h"
#include "dataDef/LevelResult.h"
#include "game/AwardsHandler.h"
#include "game/Game.h"
#include "game/RunSession.h"
#include "game/fx/FXManager.h"
#include "game/level/Level.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/ContactAction.h"
#include "game/level/creation/LevelFactoryBase.h"
#include "game/level/creation/LevelFactoryTropical.h"
#include "game/level/pickups/Pickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "WorldFixture.h"

using course::flat;
using course::obj;
using course::objects;

namespace {

// Counts over the whole run and not since the last call, so a count that is still 1 much later
// shows that the event did not come again.
int countEvents(const HeadlessRun& r, const std::string& type) {
    int n = 0;
    for (const auto& e : r.events()) n += e.type == type ? 1 : 0;
    return n;
}

// Records the flip measure's turns at every flip event.
class FlipListener : public BrovikListener {
public:
    // Registers by raw pointer, so the destructor has to take it out again, or the next event
    // would reach a dead object. It must also go before the run it refers to; a local made after
    // start() does.
    explicit FlipListener(HeadlessRun& r) : run_(r) { BrovikEventDispatcher::addListener(this); }
    ~FlipListener() override { BrovikEventDispatcher::removeListener(this); }
    void onLevelObjectEvent(LevelObject*, const std::string& type) override {
        if (type == "front_flip" || type == "back_flip")
            turns.push_back(run_.game().getLevel()->getVehicle()->getRotationMeasurement().getLastRotations());
    }
    void onLevelComplete(const LevelResult&) override {}
    std::vector<int> turns;

private:
    HeadlessRun& run_;
};

const std::string FLAT = flat(-1000, 12000);

} // namespace

class RunTest : public WorldTest {
protected:
    // Follows the run to its present level each time, so it is valid only once the level exists,
    // and the reference must not be kept past run.reset().
    Vehicle& vehicle() { return *run->game().getLevel()->getVehicle(); }
    const LevelResult& result() { return *run->game().levelResult(); }
    void untilStarted() {
        while (!run->game().hasStarted() && run->frames() < 3000) run->frame();
        ASSERT_TRUE(run->game().hasStarted());
    }
    // Stops right after the frame of the first event of this type, and steps no frame if one has
    // already happened. Exactly one is asked for, so two in the same frame fail as well, as does a
    // run that ends without any.
    void untilEvent(const std::string& type) {
        while (countEvents(*run, type) == 0 && !run->over()) run->frame();
        ASSERT_EQ(countEvents(*run, type), 1) << type;
    }
};

TEST_F(RunTest, CountdownStartsOnThe143rdFrameAndTheStopwatchMoves21PerTick) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT);
    untilCreated();
    const float y0 = vehicle().body->GetPosition().y;
    // Settling: unpaused, stepping physics, the countdown far from its end.
    while (run->game().getTimeUntilStart() != 3000) {
        ASSERT_FALSE(run->game().hasStarted());
        run->frame();
    }
    EXPECT_EQ(run->game().getGameTick(), 51) << "the settling call was booked from a timer";
    EXPECT_NE(vehicle().body->GetPosition().y, y0) << "physics steps before the countdown";
    EXPECT_TRUE(run->hud().countDownShown);
    EXPECT_FALSE(vehicle().isInteractive());

    // At 21 a frame the countdown of 3000 has 18 left after 142 frames (142 * 21 = 2982) and
    // passes zero in the 143rd. Until then the stopwatch must not move.
    int frames = 0;
    while (!run->game().hasStarted()) {
        run->frame();
        ++frames;
        ASSERT_LE(frames, 143);
        if (frames < 143) {
            EXPECT_EQ(result().stopWatchTime, 0);
        }
    }
    EXPECT_EQ(frames, 143);
    // The counter stood at 51 when settling ended, so a 1 here shows that it starts again from 0
    // with the run.
    EXPECT_EQ(run->game().getGameTick(), 1) << "the start frame is game tick 0";
    EXPECT_EQ(result().stopWatchTime, 21);
    EXPECT_TRUE(result().stopWatchActive);
    EXPECT_TRUE(vehicle().isInteractive());
    EXPECT_FALSE(run->hud().countDownShown);

    for (int i = 0; i < 99; ++i) run->frame();
    EXPECT_EQ(run->game().getGameTick(), 100);
    EXPECT_EQ(result().stopWatchTime, 2100);

    // A pause stops ticks and the stopwatch.
    run->game().setPaused(true);
    EXPECT_FALSE(vehicle().isInteractive());
    for (int i = 0; i < 10; ++i) run->frame();
    EXPECT_EQ(result().stopWatchTime, 2100);
    run->game().setPaused(false);
    EXPECT_TRUE(vehicle().isInteractive());
}

TEST_F(RunTest, PickupIsCollectedOnceAndPays2000) {
    start(objects(obj("checkp_1", 0, 40) + obj("pickup_score_1", 600, 20, 30) + obj("goal_1", 100000, 0)), FLAT, "0 up on\n");
    untilCreated();
    auto pickups = run->game().getLevel()->getLevelObjectByType("pickup_score");
    ASSERT_EQ(pickups.size(), 1u);
    auto* pickup = static_cast<Pickup*>(pickups[0]);
    EXPECT_EQ(pickup->pos.z, 0) << "a pickup lies in the plane z = 0";
    ASSERT_NE(pickup->billboard()->parent(), nullptr);

    untilEvent("pickup");
    EXPECT_EQ(result().bonusTime, 2000);
    EXPECT_EQ(vehicle().getBonusTime(), 2000);
    EXPECT_TRUE(run->game().getLevel()->getLevelObjectByType("pickup_score").empty());
    run->frame();
    // Two counts part here: the vehicle's own bonus falls by 21 a tick while its trail shows, and
    // the result keeps the 2000 it was paid.
    EXPECT_EQ(vehicle().getBonusTime(), 2000 - 21) << "the trail runs down";
    EXPECT_TRUE(run->game().getFxManager()->trailActive());
    // 2000 at 21 a frame is used up after 96 frames, so 200 frames outlast the trail and would
    // show a second collection or a change of the total.
    for (int i = 0; i < 200; ++i) run->frame();
    EXPECT_EQ(countEvents(*run, "pickup"), 1);
    EXPECT_EQ(result().bonusTime, 2000);
}

TEST_F(RunTest, JumpWithLeanLandsAsOneBackFlipPaying1000) {
    useShippedTuning();
    std::string statics = flat(-1000, 1000);
    // A ramp that climbs 150 over 600 and ends at x 1600, with the next ground starting far below
    // it, gives the car the time in the air that a full turn needs.
    statics += course::piece({{1000, -200}, {1600, -200}, {1600, 150}, {1000, 0}});
    statics += flat(1600, 12000, -1000);
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 9000, 0)), statics, "0 up on\n130 left on\n160 left off\n", 1200);
    FlipListener flips(*run);
    run->runToEnd();
    EXPECT_EQ(countEvents(*run, "back_flip"), 1);
    EXPECT_EQ(countEvents(*run, "front_flip"), 0);
    // The sign is the direction: one turn backwards is -1, and one turn pays 1000.
    EXPECT_THAT(flips.turns, ::testing::ElementsAre(-1));
    EXPECT_EQ(result().bonusTime, 1000);
}

TEST_F(RunTest, CarOnItsRoofIsBumpedThreeTimesThenSentBackThirtyPassesAfterTheDeath) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT);
    untilStarted();
    Vehicle& v = vehicle();
    // The whole rig turned onto its roof in the air, held there; every tick it touches afresh.
    std::vector<b2Body*> bodies = {v.body, v.rearSuspension()->GetBodyB(), v.frontSuspension()->GetBodyB(), v.rearWheelBody(),
                                   v.frontWheelBody()};
    // y points down in the physics world, so -20 lifts the car 200 course units, clear of the
    // ground.
    const b2Vec2 c = v.body->GetPosition() + b2Vec2(0, -20);
    struct Pose {
        b2Vec2 p;
        float a;
    };
    std::vector<Pose> poses;
    for (b2Body* b : bodies) {
        const b2Vec2 d = b->GetPosition() - v.body->GetPosition();
        // A half turn about the chassis: a part at offset d from it goes to -d, and its angle
        // grows by pi. A wheel 1 below the chassis ends 1 above it, so the joints between the
        // parts still fit.
        poses.push_back({c - d, b->GetAngle() + static_cast<float>(std::numbers::pi)});
    }
    bool holding = true;
    // Put back before every update, with both speeds at zero, so gravity and the bumps cannot
    // build up any movement. Nothing touches the car up there, so the roof contact is reported by
    // hand.
    run->beforeUpdate = [&] {
        if (!holding) return;
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetTransform(poses[i].p, poses[i].a);
            bodies[i]->SetLinearVelocity(b2Vec2(0, 0));
            bodies[i]->SetAngularVelocity(0);
        }
        v.onChassiContact();
    };
    const int t0 = run->game().getGameTick();
    std::vector<int> bumpTicks;
    int flips = 0;
    while (countEvents(*run, "death") == 0 && run->game().getGameTick() < t0 + 300) {
        run->frame();
        if (v.numFlipsDoneNearby() != flips) {
            flips = v.numFlipsDoneNearby();
            // getGameTick() already gives the next tick after a frame, hence the - 1. Counted from
            // t0 as 0, the 31st upside-down tick is 30, and four times 31 makes the death the
            // 124th, at 123.
            bumpTicks.push_back(run->game().getGameTick() - 1 - t0);
        }
    }
    // Has to end with the death, or the hook would pull the car back into the air after the reset
    // puts it at the checkpoint.
    holding = false;
    // Counted from the first upside-down tick: bumps after 31, 62 and 93 of them, "death" at the 124th.
    EXPECT_THAT(bumpTicks, ::testing::ElementsAre(30, 61, 92, 123 /* back to 0 */));
    ASSERT_EQ(countEvents(*run, "death"), 1);
    EXPECT_EQ(run->events().back().tick - t0, 123);
    EXPECT_TRUE(run->game().resetPending());
    EXPECT_EQ(result().numResets, 1);
    EXPECT_EQ(run->hud().stuckShown, 1);
    EXPECT_EQ(run->game().getFxManager()->explosionsSpawned(), 1);
    EXPECT_FALSE(v.isInteractive());

    // A second death while the reset is pending changes nothing.
    BrovikEventDispatcher::onLevelObjectEvent(&v, "death");
    EXPECT_EQ(result().numResets, 1);
    EXPECT_EQ(run->game().getFxManager()->explosionsSpawned(), 1);

    // The death was sent from inside a frame, so its reset comes in the 30th frame after it: 29
    // leave it pending and one more does it.
    for (int i = 0; i < 29; ++i) run->frame();
    EXPECT_TRUE(run->game().resetPending());
    run->frame();
    EXPECT_FALSE(run->game().resetPending());
    EXPECT_TRUE(v.isInteractive());
    EXPECT_NEAR(v.body->GetPosition().x, 0, 1e-4);
    EXPECT_NEAR(v.body->GetPosition().y, -4, 1e-4);
    EXPECT_EQ(v.body->GetAngle(), 0);
}

TEST_F(RunTest, GoalStopsTheStopwatchAndTheCompletionIsStoredNinetyPassesLater) {
    start(objects(obj("checkp_1", 0, 40) + obj("checkp_2", 500, 40) + obj("goal_1", 1500, 0)), FLAT, "0 up on\n");
    untilEvent("reached_goal");
    const int stopwatch = result().stopWatchTime;
    EXPECT_FALSE(result().stopWatchActive);
    EXPECT_TRUE(run->game().isFinished());
    EXPECT_EQ(result().ghostRecording.get(), &run->game().ghostRecorder());

    EXPECT_FALSE(vehicle().isInteractive());

    // 89 frames must pass with nothing shown or stored; the 90th does both.
    for (int i = 0; i < 89; ++i) run->frame();
    EXPECT_EQ(run->hud().completions, 0);
    EXPECT_EQ(Persistent::getLevelResult("T01"), nullptr);
    run->frame();
    EXPECT_EQ(run->hud().completions, 1);
    EXPECT_TRUE(run->game().isLevelComplete());
    EXPECT_EQ(result().stopWatchTime, stopwatch);
    EXPECT_EQ(countEvents(*run, "reached_goal"), 1);
    auto stored = Persistent::getLevelResult("T01");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getFinalTime(), result().getFinalTime());
    EXPECT_TRUE(Persistent::lastPlayResultedRescord());
    EXPECT_TRUE(run->over());
}

TEST_F(RunTest, AfterTheGoalTheResetButtonADeathAndAResumeActAsDuringTheRun) {
    // The finished run keeps its stopwatch and its one completion whatever the player does next.
    struct Case {
        const char* name;
        std::function<void(Game&, Vehicle&)> act;
        int resets;            // counted by the action
        bool interactiveAtOnce; // right after the action
        bool backAtCheckpoint; // put back at the checkpoint at 500 (now or 30 passes later)
    };
    const std::vector<Case> cases = {
        {"reset button", [](Game& g, Vehicle&) { g.resetCheckPoint(); }, 1, true, true},
        {"death", [](Game&, Vehicle& v) { BrovikEventDispatcher::onLevelObjectEvent(&v, "death"); }, 1, false, true},
        {"pause and resume",
         [](Game& g, Vehicle& v) {
             g.setPaused(true);
             EXPECT_FALSE(v.isInteractive());
             g.setPaused(false);
         },
         0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        start(objects(obj("checkp_1", 0, 40) + obj("checkp_2", 500, 40) + obj("goal_1", 1500, 0)), FLAT, "0 up on\n");
        untilEvent("reached_goal");
        const int stopwatch = result().stopWatchTime;
        EXPECT_FALSE(vehicle().isInteractive());
        c.act(run->game(), vehicle());
        EXPECT_EQ(result().numResets, c.resets);
        EXPECT_EQ(vehicle().isInteractive(), c.interactiveAtOnce);
        // A reset by the button is done at once and leaves nothing pending; a death holds the car
        // until its reset comes; a resume needs no reset at all.
        EXPECT_EQ(run->game().resetPending(), !c.interactiveAtOnce);
        // Where the car stands right after it was put back. It starts as the place after the
        // action, which is already right for the button and the resume. While a reset is pending
        // it is -1, and the first frame that ends without one pending replaces that with the new
        // place.
        double xAtReset = vehicle().body->GetPosition().x;
        // Booked between passes, the reset after a death comes in the 31st pass.
        for (int i = 0; i < 31; ++i) {
            if (run->game().resetPending()) xAtReset = -1;
            run->frame();
            if (xAtReset < 0 && !run->game().resetPending()) xAtReset = vehicle().body->GetPosition().x;
        }
        EXPECT_TRUE(vehicle().isInteractive());
        // The checkpoint at 500 is 50 in the physics world, and the goal at 1500 is 150. A resumed
        // car has not been put back, so it is still past the goal.
        if (c.backAtCheckpoint) EXPECT_NEAR(xAtReset, 50, 3);
        else EXPECT_GT(xAtReset, 150);
        // 31 frames have passed since the action, 58 more make 89, and the 90th brings the
        // completion: none of the three actions moves it.
        for (int i = 0; i < 58; ++i) run->frame();
        EXPECT_EQ(run->hud().completions, 0);
        run->frame();
        EXPECT_EQ(run->hud().completions, 1);
        EXPECT_EQ(result().stopWatchTime, stopwatch);
        EXPECT_EQ(result().numResets, c.resets);
        EXPECT_EQ(countEvents(*run, "reached_goal"), 1);
    }
}

TEST_F(RunTest, DeathSurfaceSendsTheCarBackToTheLatestCheckpointBehindIt) {
    // Two overlapping surfaces on the road: one death, then back to the checkpoint at 500.
    start(objects(obj("checkp_1", 0, 40) + obj("checkp_2", 500, 40) + obj("death_1", 900, 0, 0, 40, 6) +
                  obj("death_2", 910, 0, 0, 40, 6) + obj("checkp_3", 2000, 40) + obj("goal_1", 100000, 0)),
          FLAT, "0 up on\n");
    untilEvent("death");
    EXPECT_EQ(run->events().back().object, "death_1");
    for (int i = 0; i < 10; ++i) run->frame();
    EXPECT_EQ(countEvents(*run, "death"), 1);
    for (int i = 0; i < 20; ++i) run->frame();
    EXPECT_FALSE(run->game().resetPending());
    // The car died near 900, so the checkpoint at 2000 was never passed and the one at 500 is the
    // latest.
    EXPECT_NEAR(vehicle().body->GetPosition().x, 50, 1e-3);
    EXPECT_EQ(result().numResets, 1);
    EXPECT_GT(run->hud().stuckHidden, 0);
    // Armed again by the reset.
    EXPECT_TRUE(run->game().getLevel()->deathSurfacesEnabled());
}

TEST_F(RunTest, AwardsAreDecidedFromTheRunsEvents) {
    struct Case {
        const char* name;
        std::string id;
        std::string objects;
        bool allPowerups;
        bool hidden;
    };
    const std::string road = obj("checkp_1", 0, 40) + obj("goal_1", 1500, 0);
    const Case cases[] = {
        {"every score pickup", "T01", road + obj("pickup_score_1", 600, 20), true, false},
        {"no pickups at all", "T01", road, true, false},
        {"a portal counts as a pickup", "T01", road + obj("pickup_score_1", 600, 20) + obj("portal_1", 900, 20), false, false},
        {"a pickup missed", "T01", road + obj("pickup_score_1", 600, 400), false, false},
        {"the hidden course", "B05", road, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        start(objects(c.objects), FLAT, "0 up on\n", 3000, c.id);
        const auto& early = run->game().awards()->decided();
        // The hidden course's award is already decided right after start(), before the test steps
        // a frame; ALL_POWERUPS is looked at only once the run is complete.
        EXPECT_EQ(std::count(early.begin(), early.end(), AwardsHandler::HIDDEN_LEVEL), c.hidden ? 1 : 0);
        run->runToEnd();
        ASSERT_TRUE(run->game().isLevelComplete());
        const auto& d = run->game().awards()->decided();
        // A course without pickups earns this too, as none was missed. The portal case does not,
        // although its score pickup lies at the same place as in the first case.
        EXPECT_EQ(std::count(d.begin(), d.end(), AwardsHandler::ALL_POWERUPS), c.allPowerups ? 1 : 0);
        EXPECT_EQ(std::count(d.begin(), d.end(), AwardsHandler::ALL_LEVELS), 0);
    }
}

TEST_F(RunTest, HoldingUpOnTheFlatReachesASteadyTopSpeed) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), flat(-1000, 40000), "0 up on\n", 900);
    untilStarted();
    std::vector<double> speeds, xs;
    while (run->frame()) {
        speeds.push_back(vehicle().speed());
        xs.push_back(vehicle().pos.x);
    }
    // Also guards the loop below: with fewer than 200 samples size() - 200 would wrap round to a
    // huge index.
    ASSERT_GE(speeds.size(), 800u);
    EXPECT_NEAR(vehicle().motorSpeed(), -42.03, 0.01);
    const double top = speeds.back();
    EXPECT_GT(top, 5);
    for (size_t i = speeds.size() - 200; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i], top, top * 0.03) << i;
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1] - 0.5);
    EXPECT_GT(xs.back(), xs.front() + 1000);
}

// The driver's run burns the oil as the game's does: the last drop stops the run for a refill,
// and the run goes on with a full tank, its ticks and stopwatch held meanwhile.
TEST_F(RunTest, TheLastDropStopsTheRunForARefillAndItGoesOnWithAFullTank) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), flat(-1000, 40000), "0 up on\n", 900);
    untilStarted();
    for (int i = 0; i < 60; ++i) run->frame();
    ASSERT_TRUE(Persistent::isOpen());
    const double before = Persistent::getGas();
    run->frame();
    // Each tick burns the motor's share divided by 50, with either direction counting alike: a
    // share of 1 takes 0.02.
    EXPECT_NEAR(Persistent::getGas(), before - std::abs(vehicle().motorSpeedPct()) / 50, 1e-9);
    EXPECT_EQ(run->hud().oilShown, static_cast<int>(Persistent::getGas()));
    // Less than one tick burns at this speed, so the very next frame empties the tank.
    Persistent::setGas(0.001);
    run->frame();
    ASSERT_TRUE(run->game().paused());
    EXPECT_EQ(Persistent::getGas(), Persistent::MAX_GAS);
    EXPECT_EQ(run->hud().oilShown, static_cast<int>(Persistent::MAX_GAS));
    const int tick = run->game().getGameTick(), stopwatch = result().stopWatchTime;
    int pausedFrames = 0;
    for (; pausedFrames < 20 && run->game().paused(); ++pausedFrames) {
        run->frame();
        EXPECT_EQ(run->game().getGameTick(), tick);
    }
    // The frame that ends the pause plays no tick itself: the loop counts it while tick stays the
    // same, and only the frame after it moves on to tick + 1.
    EXPECT_EQ(pausedFrames, IGameHud::REFILL_DELAY);
    EXPECT_EQ(result().stopWatchTime, stopwatch);
    run->frame();
    EXPECT_EQ(run->game().getGameTick(), tick + 1);
    EXPECT_TRUE(vehicle().isInteractive());
}

TEST_F(RunTest, SameScriptGivesTheSameReport) {
    const std::string objs = objects(obj("checkp_1", 0, 40) + obj("checkp_2", 700, 40) + obj("pickup_score_1", 600, 20) +
                                     obj("goal_1", 3000, 0));
    // The number that opens each entry says when it acts, then a key goes on or off; "reset" asks
    // for a reset once, which is the one reset looked for in the report.
    const std::string script = "0 up on\n40 right on\n90 right off\n100 left on\n150 left off\n200 reset\n260 up off\n300 up on\n";
    std::string reports[2];
    for (std::string& r : reports) {
        run.reset();
        resetAll();
        start(objs, FLAT, script, 3000);
        run->runToEnd();
        r = run->report().dump();
    }
    EXPECT_EQ(reports[0], reports[1]);
    // Two equal reports prove little if nothing happened, so the goal and the scripted reset have
    // to be in them.
    EXPECT_THAT(reports[0], ::testing::HasSubstr("\"reachedGoal\":true"));
    EXPECT_THAT(reports[0], ::testing::HasSubstr("\"resets\":1"));
}

TEST_F(RunTest, BrokenCoursesAreReportedInsteadOfLoadingForEver) {
    struct Case {
        const char* name;
        std::string objects;
        std::string statics;
        std::string expected;
    };
    const std::string road = obj("checkp_1", 0, 40) + obj("goal_1", 1500, 0);
    const Case cases[] = {
        {"no checkpoint", objects(obj("goal_1", 1500, 0)), FLAT, "no checkpoint"},
        {"object list not XML", "<objects><obj>", FLAT, "does not parse"},
        {"number that does not parse", objects(road + "<obj><name>checkp_9</name><pos>1,x,3</pos><rot>0,0,0</rot><size>1,1,1</size></obj>"),
         FLAT, "unreadable pos"},
        {"two numbers only", objects(road + "<obj><name>checkp_9</name><pos>1,2</pos><rot>0,0,0</rot><size>1,1,1</size></obj>"), FLAT,
         "unreadable pos"},
        {"ground piece not convex", objects(road), course::piece({{0, 0}, {100, 0}, {50, 10}, {100, 100}, {0, 100}}), "not convex"},
        {"ground piece of two points", objects(road), "v 0 0 0\nv 10 0 0\nf 1 2\n", "2 points"},
        {"ground vertex without y", objects(road), "v 0 0 0\nv 10\nv 5 5 0\nf 1 2 3\n", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        start(c.objects, c.statics);
        run->runToEnd();
        EXPECT_TRUE(run->game().isBroken());
        EXPECT_FALSE(run->game().isCreated());
        EXPECT_THAT(run->hud().brokenMessage, ::testing::HasSubstr(c.expected));
        EXPECT_THAT(run->report().dump(), ::testing::HasSubstr("\"broken\""));
        EXPECT_LT(run->frames(), 200);
    }
}

TEST_F(RunTest, BrokenZipsAreReported) {
    struct Case {
        const char* name;
        // When set, the bytes of a plain sentence are used for the zip, and the next two fields do
        // not matter.
        bool garbage;
        bool withStatics;
        std::string groupMesh;
        std::string expected;
    };
    const Case cases[] = {
        {"not a zip", true, true, course::GROUP_MESH, "cannot be read"},
        {"no ground outline entry", false, false, course::GROUP_MESH, "no statics entry"},
        {"group mesh without faces", false, true, "v 0 0 0\n", "holds no faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        CourseZip zip;
        if (!c.garbage) {
            if (c.withStatics) zip.add("t01/level_T01_statics.obj", FLAT);
            zip.add("t01/level_T01_objs.xml", objects(obj("checkp_1", 0, 40)));
            zip.add("t01/level_T01_gfx_ground.obj", c.groupMesh);
            startZip(zip, "", 100, "T01", "desert", {"ground"});
        } else {
            const std::string garbage = "this is not a zip";
            startZip(zip, "", 100, "T01", "desert", {"ground"}, &garbage);
        }
        run->runToEnd();
        EXPECT_THAT(run->hud().brokenMessage, ::testing::HasSubstr(c.expected));
    }
}

TEST_F(RunTest, MissingMaterialGroupIsReported) {
    CourseZip zip;
    zip.add("t01/level_T01_statics.obj", FLAT);
    zip.add("t01/level_T01_objs.xml", objects(obj("checkp_1", 0, 40)));
    zip.add("t01/level_T01_gfx_ground.obj", course::GROUP_MESH);
    startZip(zip, "", 100, "T01", "desert", {"ground", "houses"});
    run->runToEnd();
    EXPECT_THAT(run->hud().brokenMessage, ::testing::HasSubstr("\"houses\""));
}

TEST_F(RunTest, EndingTheRunWithWorkPendingTouchesNothingAfterwards) {
    // Loading timers pending.
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 600, 0)), FLAT, "0 up on\n");
    for (int i = 0; i < 3; ++i) run->frame();
    run.reset();
    Updater::getInstance().pass();
    EXPECT_EQ(Updater::getInstance().getNumDelayedCalls(), 0u);

    // The completion pending after the goal.
    resetAll();
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 600, 0)), FLAT, "0 up on\n");
    untilEvent("reached_goal");
    // Shows that something was pending, so the 0 after the reset means it was taken back and not
    // that it was never there.
    EXPECT_GT(Updater::getInstance().getNumDelayedCalls(), 0u);
    run.reset();
    EXPECT_EQ(Updater::getInstance().getNumDelayedCalls(), 0u);
}

TEST_F(RunTest, TropicalWaterScrollsEveryFrameUntilTheRunEnds) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT, "", 3000, "T01", "tropical");
    untilCreated();
    auto* factory = dynamic_cast<LevelFactoryTropical*>(run->game().getLevel()->getFactory());
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(factory->water(), nullptr);
    EXPECT_EQ(factory->water()->position, (plat::scene::Vec3{7500, 0, 700}));
    const double before = factory->normalOffset(0, 0);
    run->game().setPaused(true);
    for (int i = 0; i < 10; ++i) run->frame();
    EXPECT_NEAR(factory->normalOffset(0, 0) - before, 0.01, 1e-9) << "paused or not";
    // The second offset runs at 0.6 of the speed of the first, which moves 0.001 a frame as
    // checked above.
    EXPECT_NEAR(factory->normalOffset(1, 1), factory->normalOffset(0, 0) * 0.6, 1e-9);
    EXPECT_TRUE(Updater::getInstance().hasListener(factory));
    run.reset();
    // The factory listened on the shared Updater; ending the run has to take it off the list, or
    // the next pass would call it after its end.
    EXPECT_EQ(Updater::getInstance().getNumListeners(), 0u);
}

namespace {
// An obstacle that removes itself at the first touch, from inside the physics step.
class Vanisher : public LevelObject {
public:
    void setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override {
        LevelObject::setup(p, rot, size, world, factory);
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 10, .h = 6, .density = 0.2});
        mesh = std::make_shared<plat::scene::Mesh>();
        PhysicsTag::attach(body, &tag);
    }
    void onContactAction(ContactAction*) override {
        // Read before kill(), after which body is null. The lock is on while Box2D calls contact
        // listeners, and no body can be destroyed during that time, so the kill must put it off.
        worldLockedAtTouch = body && body->GetWorld()->IsLocked();
        kill();
    }
    void update(double dt, int tick) override {
        ++updatesAfterKill;
        LevelObject::update(dt, tick);
    }
    ContactAction tag{ContactAction::TYPE_EXPLOSION, true, this};
    bool worldLockedAtTouch = false;
    // Counts every update, killed or not. The test sets it to 0 before each frame, so what remains
    // is the count of the last frame alone.
    int updatesAfterKill = 0;
};
} // namespace

TEST_F(RunTest, ObjectKilledInsideTheStepLosesItsBodyOnePassLater) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT, "0 up on\n");
    untilCreated();
    Level& level = *run->game().getLevel();
    auto v = std::make_shared<Vanisher>();
    plat::scene::Vec3 p{300, 6, 0};
    v->setup(p, {}, {20, 12, 10}, level.getWorld(), level.getFactory());
    v->setNameID("vanisher");
    level.addObject(v);
    v->setPos(p);
    v->reset(nullptr);
    // Taken with the obstacle's body already in the world, so the same number after the kill means
    // that body is still there.
    const int bodies = level.getWorld()->GetBodyCount();
    while (!v->readyToBeRemoved && run->frames() < 2000) {
        v->updatesAfterKill = 0;
        run->frame();
    }
    ASSERT_TRUE(v->readyToBeRemoved);
    EXPECT_TRUE(v->worldLockedAtTouch);
    EXPECT_EQ(v->body, nullptr);
    EXPECT_EQ(v->updatesAfterKill, 1) << "one more update in the tick of the touch";
    EXPECT_TRUE(level.getLevelObjectByType("vanisher").empty()) << "gone from the list in the same tick";
    EXPECT_EQ(level.getWorld()->GetBodyCount(), bodies) << "the body waits for the next pass";
    v->updatesAfterKill = 0;
    run->frame();
    EXPECT_EQ(level.getWorld()->GetBodyCount(), bodies - 1);
    EXPECT_EQ(v->updatesAfterKill, 0) << "never updated again";
}

TEST_F(RunTest, BodiesSwitchOnNearTheVehicleAndOffFarBehindIt) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT);
    untilCreated();
    run->game().setPaused(true); // the test moves the vehicle's pos by hand
    Level& level = *run->game().getLevel();
    Vehicle& car = vehicle();
    struct Case {
        const char* name;
        bool startOn;
        double vx, vy; // vehicle pos relative to the object
        bool on;
    };
    const Case cases[] = {
        {"close by", false, -899, 0, true},
        {"900 away stays off", false, -900, 0, false},
        {"950 above at the same x stays off", false, 0, -950, false},
        {"1500 behind stays on", true, 1500, 0, true},
        {"2000 behind stays on", true, 2000, 0, true},
        {"more than 2000 behind switches off", true, 2000.5, 0, false},
        {"far ahead of the vehicle stays on", true, -5000, 0, true},
        {"1000 behind stays off", false, 1000, 0, false},
    };
    // Switching on needs a distance below 900, height included. Switching off needs the vehicle
    // more than 2000 past the object in x. Between the two the object keeps its state, so 1500
    // behind stays on and 1000 behind stays off, and an object far ahead of the vehicle is not
    // switched off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = std::make_shared<Vanisher>();
        plat::scene::Vec3 p{5000, 500, 0};
        o->setup(p, {}, {20, 12, 10}, level.getWorld(), level.getFactory());
        level.addObject(o);
        o->setPos(p);
        o->reset(nullptr);
        ASSERT_FALSE(o->body->IsEnabled());
        // Switches it on with the vehicle on the spot, so that the second update can only keep it
        // on or switch it off.
        if (c.startOn) {
            car.pos = {p.x, p.y, 0};
            o->update(0, 0);
            ASSERT_TRUE(o->isActivated());
        }
        car.pos = {p.x + c.vx, p.y + c.vy, 0};
        o->update(0, 0);
        EXPECT_EQ(o->isActivated(), c.on);
        EXPECT_EQ(o->body->IsEnabled(), c.on);
        o->kill();
    }
}

TEST_F(RunTest, ResetsGoToTheLatestCheckpointBehindTheFarthestPoint) {
    // The checkpoints are listed out of order and their names do not sort by x either, so the
    // order checked below can only come from their places.
    start(objects(obj("checkp_b", 1000, 40) + obj("checkp_a", 0, 40) + obj("checkp_c", 500, 40) + obj("goal_1", 100000, 0)), FLAT);
    untilStarted();
    run->game().setPaused(true); // the test moves the car by hand
    Level& level = *run->game().getLevel();
    Vehicle& car = vehicle();

    std::vector<std::string> byOrder;
    for (int n = 0; level.getCheckPointByOrder(n); ++n) byOrder.push_back(level.getCheckPointByOrder(n)->nameID());
    EXPECT_THAT(byOrder, ::testing::ElementsAre("checkp_a", "checkp_c", "checkp_b"));
    EXPECT_EQ(level.getCheckPointByOrder(-1), nullptr);
    EXPECT_EQ(level.getCheckPointByOrder(3), nullptr);

    // An obstacle pushed away before the checkpoint comes back to its start pose, switched off.
    auto o = std::make_shared<Vanisher>();
    plat::scene::Vec3 p{200, 6, 0};
    o->setup(p, {}, {20, 12, 10}, level.getWorld(), level.getFactory());
    level.addObject(o);
    o->setPos(p);
    o->reset(nullptr);
    o->body->SetEnabled(true);
    o->body->SetTransform(b2Vec2(300, -50), 1);

    struct Step {
        double driveTo; // the car is moved there, raising its farthest x
        double expectedX;
    };
    // The farthest x only grows. The car started at 0, so going to -300 still gives the checkpoint
    // at 0; 650 comes after 700 and gives 500 again; 5000 is past the last one, at 1000.
    const Step steps[] = {{-300, 0}, {700, 500}, {650, 500}, {5000, 1000}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.driveTo);
        car.moveTo(s.driveTo, 40);
        car.update(0, 1);
        level.resetToLatestCheckPoint();
        EXPECT_NEAR(car.body->GetPosition().x * 10, s.expectedX, 1e-3);
    }
    EXPECT_NEAR(o->body->GetPosition().x, 20, 1e-5);
    EXPECT_NEAR(o->body->GetPosition().y, -0.6, 1e-5);
    EXPECT_FALSE(o->body->IsEnabled());
    EXPECT_GE(car.getFarthestXPos(), 5000) << "a reset never lowers the farthest point";
}

TEST_F(RunTest, BonusTrailRunsFor48UpdatesPerSecondOfBonus) {
    start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), FLAT);
    untilStarted();
    vehicle().addBonusTime(1000);
    int active = 0;
    // 1000 at 21 a frame lasts 48 frames: 47 of them use 987 and the 48th goes 8 below zero, which
    // is the -8 left at the end. Sixty frames are enough to see the trail stop.
    for (int i = 0; i < 60; ++i) {
        run->frame();
        active += run->game().getFxManager()->trailActive() ? 1 : 0;
    }
    EXPECT_EQ(active, 48);
    EXPECT_EQ(vehicle().getBonusTime(), -8);
}
