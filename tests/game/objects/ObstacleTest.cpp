/*
 * Drives the vehicle into obstacles and checks what the touch sets off, what it pays and what a
 * checkpoint reset restores. Tests usually place an obstacle ahead of the start, call drive(),
 * then step frames with until() until an event or countdown shows the hit. Obstacles are armed
 * before the hit, and the reset arms barrels, walls and tyres again but not smashed vehicles.
 * Tests about body shapes only create the course and never drive.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "dataDef/LevelResult.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/level/objects/Barrel.h"
#include "game/level/objects/BreakableWall.h"
#include "game/level/objects/DeathSurface.h"
#include "game/level/objects/SmashableObstacle.h"
#include "game/level/objects/TireObstacle.h"

using plat::scene::Vec3;

class ObstacleTest : public ObjectsTest {};

// The smash is permanent for the run: the reset restores the position but not the whole model, so
// the bonus cannot be earned twice.
TEST_F(ObstacleTest, SmashableVehiclesSmashOnceAndPayTheirBonus) {
    struct Case {
        const char* name;
        const char* environment;
        double halfHeight;
        std::string smashedModel; // without the colour
    };
    const Case cases[] = {
        {"car_1", "desert", 6.75, "car_smashed"},
        {"boat_1", "tropical", 6.75, "boat_smashed"},
        {"telephonebooth_1", "city", 9, "telephonebooth_smashed"},
        {"snowgroomer_1", "arctic", 13.75, "snowgroomer_smashed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The y position is the body's centre, so half its height puts it exactly on the ground at
        // y = 0.
        drive(entry(c.name, {400, c.halfHeight, 0}, {0, 0, 0}, {10, 10, 10}), c.environment);
        auto* o = find<SmashableObstacle>(c.name);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->isArmed());
        // Taken before the hit, so the later comparison proves that the geometry was swapped.
        const auto whole = o->mesh->geometry;
        ASSERT_TRUE(until([&] { return events("explode", c.name) > 0; }));
        EXPECT_TRUE(o->isSmashed());
        EXPECT_FALSE(o->isArmed());
        EXPECT_NE(o->mesh->geometry, whole);
        // The smashed model's name ends in the object's colour ID, so the expected name has to be
        // put together at run time.
        EXPECT_EQ(o->mesh->geometry, DynamicGameMeshLibrary::getModelGeometry(c.smashedModel + o->colorID()));
        EXPECT_EQ(run->game().levelResult()->bonusTime, 1000);

        // Back at the checkpoint it stands at its start pose, still smashed and worth nothing.
        const double moved = bodyPos(*o).x;
        run->game().resetCheckPoint();
        EXPECT_NEAR(bodyPos(*o).x, 400, 1e-3) << "moved to " << moved;
        EXPECT_TRUE(o->isSmashed());
        EXPECT_FALSE(o->isArmed());
        // The keys are not released here, so the vehicle may drive on towards the wreck; the event
        // count and the bonus must still stay as they were.
        frames(150);
        EXPECT_EQ(events("explode", c.name), 1);
        EXPECT_EQ(run->game().levelResult()->bonusTime, 1000);
        run.reset();
    }
}

// The listed size of 999 must have no effect: the body depends on the kind and on whether the
// object is turned side-on.
TEST_F(ObstacleTest, SmashableBodiesFollowTheTurnNotTheListedSize) {
    struct Case {
        const char* name;
        const char* environment;
        double rotY;
        float bottomHalfWidth, halfHeight; // physics units
    };
    // A car is 2.0 wide to each side at 0 degrees and 8.0 at 90. At 45 it still has the unturned
    // width, so the change comes at a larger angle.
    const Case cases[] = {
        {"car_a", "desert", 0, 2.0f, 0.675f},
        {"car_b", "desert", 90, 8.0f, 0.675f},
        {"car_c", "desert", 45, 2.0f, 0.675f},
        {"boat_a", "tropical", 90, 8.0f, 0.675f},
        {"telephonebooth_a", "city", 0, 2.1f, 0.9f},
        {"telephonebooth_b", "city", 90, 7.0f, 0.9f},
        {"snowgroomer_a", "arctic", 0, 4.5f, 1.375f},
        {"snowgroomer_b", "arctic", 90, 15.0f, 1.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(withStart(entry(c.name, {3000, 50, 0}, {0, c.rotY, 0}, {999, 999, 999})), FLAT, "", 3000, "T01", c.environment);
        untilCreated();
        auto* o = find<SmashableObstacle>(c.name);
        ASSERT_NE(o, nullptr);
        auto* poly = static_cast<b2PolygonShape*>(o->body->GetFixtureList()->GetShape());
        ASSERT_EQ(poly->m_count, 4);
        // Starting at zero works because the shape reaches to both sides of its own origin, so its
        // largest x and y are positive.
        float maxX = 0, maxY = 0, topMaxX = 0;
        for (int i = 0; i < 4; ++i) {
            maxX = std::max(maxX, poly->m_vertices[i].x);
            maxY = std::max(maxY, poly->m_vertices[i].y);
        }
        // Vertices with negative y count as the top, as physics y points down here. The shape is a
        // trapezoid whose top is a fifth of its base: a car's 2.0 gives 0.4.
        for (int i = 0; i < 4; ++i)
            if (poly->m_vertices[i].y < 0) topMaxX = std::max(topMaxX, poly->m_vertices[i].x);
        EXPECT_NEAR(maxX, c.bottomHalfWidth, 1e-4);
        EXPECT_NEAR(maxY, c.halfHeight, 1e-4);
        EXPECT_NEAR(topMaxX, c.bottomHalfWidth * 0.2f, 1e-4) << "climbable from both sides";
        EXPECT_FLOAT_EQ(o->body->GetFixtureList()->GetDensity(), 3);
        run.reset();
    }
}

TEST_F(ObstacleTest, BarrelExplodesAfterItsFuseForNoBonusAndComesBackOnReset) {
    drive(entry("barrel_1", {400, 13.5, 0}, {0, 0, 0}, {10, 10, 10}));
    auto* b = find<Barrel>("barrel_1");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->body->IsEnabled()) << "on from the reset, whatever the distance";
    ASSERT_TRUE(until([&] { return b->ticksUntilExplode() > 0; }));
    // The tick of the touch is the fuse's first: 9 to 14 counted from it.
    const int fuse = b->ticksUntilExplode();
    // until() returns after the frame of the touch, which has already used up one tick, so 8 to 13
    // remain to be seen.
    EXPECT_GE(fuse, 8);
    EXPECT_LE(fuse, 13);
    EXPECT_EQ(events("explode"), 0) << "the touch itself raises nothing";
    const int lit = run->game().getGameTick();
    ASSERT_TRUE(until([&] { return events("explode", "barrel_1") > 0; }, 40));
    // The value read is the exact number of ticks left: a fuse of 8 seen at tick T means the event
    // comes at T + 8.
    EXPECT_EQ(run->game().getGameTick() - lit, fuse);
    EXPECT_EQ(run->game().levelResult()->bonusTime, 0);
    EXPECT_TRUE(b->isGone());
    EXPECT_FALSE(b->body->IsEnabled());
    EXPECT_FALSE(b->mesh->visible);
    frames(30);
    EXPECT_FALSE(b->body->IsEnabled()) << "the vehicle close by does not bring it back";

    // The reset must undo every effect of the explosion: place, body, visibility, arming and fuse.
    run->game().resetCheckPoint();
    EXPECT_NEAR(bodyPos(*b).x, 400, 1e-3);
    EXPECT_NEAR(bodyPos(*b).y, 13.5, 1e-3);
    EXPECT_TRUE(b->body->IsEnabled());
    EXPECT_TRUE(b->mesh->visible);
    EXPECT_TRUE(b->isArmed());
    EXPECT_EQ(b->ticksUntilExplode(), 0);
}

TEST_F(ObstacleTest, BarrelTouchedJustBeforeAResetNeverExplodes) {
    drive(entry("barrel_1", {400, 13.5, 0}, {0, 0, 0}, {10, 10, 10}));
    auto* b = find<Barrel>("barrel_1");
    ASSERT_TRUE(until([&] { return b->ticksUntilExplode() > 0; }));
    // Stops with three ticks left on the fuse: from 8 it runs 5 frames. The explosion is then
    // close, but has not happened yet.
    frames(b->ticksUntilExplode() - 3);
    // Keys go up before the reset, otherwise the car could drive back into the barrel and light a
    // new fuse.
    releaseKeys();
    run->game().resetCheckPoint();
    EXPECT_EQ(b->ticksUntilExplode(), 0);
    EXPECT_TRUE(b->isArmed());
    // Sixty frames outlast the longest fuse, so a countdown that survived the reset would show up
    // as an event.
    frames(60);
    EXPECT_EQ(events("explode"), 0);
    EXPECT_TRUE(b->mesh->visible);
}

TEST_F(ObstacleTest, BarrelStandsUpToEightyNineDegreesAndLiesBeyond) {
    struct Case {
        double rotX;
        bool lying;
    };
    // The sign of the angle does not matter, and 89 itself still counts as standing; 89.5 is
    // already lying.
    const Case cases[] = {{0, false}, {89, false}, {-89, false}, {89.5, true}, {90, true}, {-90, true}};
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i)
        body += entry("barrel_" + std::to_string(i), {3000.0 + 100 * static_cast<double>(i), 20, 0}, {cases[i].rotX, 0, 0}, {1, 1, 1});
    start(withStart(body), FLAT);
    untilCreated();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].rotX);
        auto* b = find<Barrel>("barrel_" + std::to_string(i));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isLying(), cases[i].lying);
        const b2Shape* shape = b->body->GetFixtureList()->GetShape();
        // A lying barrel gets a circle so that it can roll, and its mesh is set to exactly 90
        // degrees, even when the entry says 89.5 or -90. A standing one is a polygon with the same
        // 0.8 as half width.
        if (cases[i].lying) {
            ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
            EXPECT_NEAR(shape->m_radius, 0.8f, 1e-5);
            EXPECT_DOUBLE_EQ(b->mesh->rotation.x, 90);
        } else {
            ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
            auto* poly = static_cast<const b2PolygonShape*>(shape);
            float maxX = 0, maxY = 0;
            for (int k = 0; k < poly->m_count; ++k) {
                maxX = std::max(maxX, poly->m_vertices[k].x);
                maxY = std::max(maxY, poly->m_vertices[k].y);
            }
            EXPECT_NEAR(maxX, 0.8f, 1e-5);
            EXPECT_NEAR(maxY, 1.35f, 1e-5);
        }
    }
}

TEST_F(ObstacleTest, BreakableWallStaysSolidTwoFramesThenLetsTheCarThroughUntilTheReset) {
    drive(entry("breakable_wall_1", {400, 40, 0}, {0, 0, 0}, {10, 80, 60}));
    auto* w = find<BreakableWall>("breakable_wall_1");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->body->GetType(), b2_staticBody);
    EXPECT_DOUBLE_EQ(w->mesh->rotation.y, 90);
    ASSERT_TRUE(w->isArmed());
    ASSERT_TRUE(until([&] { return events("explode", "breakable_wall_1") > 0; }));
    EXPECT_EQ(run->game().levelResult()->bonusTime, 0);
    // The body is checked before each frame runs, so it must be solid through the whole delay and
    // off right after the last frame.
    for (int i = 0; i < BreakableWall::FRAMES_UNTIL_GONE; ++i) {
        EXPECT_TRUE(w->body->IsEnabled()) << "frame " << i;
        run->frame();
    }
    EXPECT_FALSE(w->body->IsEnabled());
    EXPECT_FALSE(w->mesh->visible);
    EXPECT_TRUE(until([&] { return vehicle().pos.x > 500; }, 300)) << "the car drives through";
    // Counted over all objects, so driving through the gap must not raise a second explosion.
    EXPECT_EQ(events("explode"), 1);

    run->game().resetCheckPoint();
    EXPECT_TRUE(w->body->IsEnabled());
    EXPECT_TRUE(w->mesh->visible);
    EXPECT_TRUE(w->isArmed());
    EXPECT_NEAR(bodyPos(*w).x, 400, 1e-3);
}

TEST_F(ObstacleTest, ResetRightAfterTheWallIsHitKeepsTheReArmedWall) {
    drive(entry("breakable_wall_1", {400, 40, 0}, {0, 0, 0}, {10, 80, 60}));
    auto* w = find<BreakableWall>("breakable_wall_1");
    ASSERT_TRUE(until([&] { return events("explode", "breakable_wall_1") > 0; }));
    releaseKeys();
    run->game().resetCheckPoint();
    // The hit has booked a delayed switch-off. Five frames go past its delay, so a call that
    // outlived the reset would disable the wall again.
    frames(5);
    EXPECT_TRUE(w->body->IsEnabled());
    EXPECT_TRUE(w->mesh->visible);
    EXPECT_TRUE(w->isArmed());
}

TEST_F(ObstacleTest, WallSwitchOffBookedAtTheEndOfTheRunNeverRuns) {
    drive(entry("breakable_wall_1", {400, 40, 0}, {0, 0, 0}, {10, 80, 60}));
    ASSERT_TRUE(until([&] { return events("explode", "breakable_wall_1") > 0; }));
    // Ends the run while the switch-off is still waiting. The Updater is shared and outlives the
    // run, so a call left in it would reach a wall that is gone; the passes below would then run
    // it.
    run.reset();
    EXPECT_EQ(Updater::getInstance().getNumDelayedCalls(), 0u);
    for (int i = 0; i < 5; ++i) Updater::getInstance().pass();
}

TEST_F(ObstacleTest, TyreVanishesAfterItsCountdownWithoutAnEvent) {
    drive(entry("tire_1", {400, 7, 0}, {0, 0, 0}, {10, 10, 10}));
    auto* t = find<TireObstacle>("tire_1");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(until([&] { return t->ticksUntilGone() > 0; }));
    // The tick of the touch is the countdown's first: 60 to 89 counted from it.
    const int left = t->ticksUntilGone();
    EXPECT_GE(left, 59);
    EXPECT_LE(left, 88);
    // Leaves one tick on the countdown: with 59 left, 58 frames pass and the tyre must still be
    // visible, then the next frame removes it.
    frames(left - 1);
    EXPECT_TRUE(t->mesh->visible);
    run->frame();
    EXPECT_TRUE(t->isGone());
    EXPECT_FALSE(t->body->IsEnabled());
    EXPECT_FALSE(t->mesh->visible);
    EXPECT_EQ(events("explode"), 0);

    run->game().resetCheckPoint();
    EXPECT_TRUE(t->body->IsEnabled());
    EXPECT_TRUE(t->mesh->visible);
    EXPECT_TRUE(t->isArmed());
    EXPECT_NEAR(bodyPos(*t).x, 400, 1e-3);
}

TEST_F(ObstacleTest, DeathSurfaceSendsTheCarBackAndIsArmedAgain) {
    // The second checkpoint lies between the start and the death surface, so the car passes it
    // first and the reset must return there, not to x = 0.
    drive(entry("checkp_2", {300, 40, 0}, {}, {1, 1, 1}) + entry("death_1", {700, 0, 0}, {0, 0, 0}, {60, 6, 10}));
    ASSERT_TRUE(until([&] { return events("death", "death_1") > 0; }));
    // The death event comes before the reset is carried out, so the car's position means nothing
    // until the pending reset is done.
    ASSERT_TRUE(until([&] { return !run->game().resetPending(); }, 60));
    // Checkpoint x = 300 in world units is 30 in physics units.
    EXPECT_NEAR(vehicle().body->GetPosition().x, 30, 1e-3);
    EXPECT_TRUE(level().deathSurfacesEnabled());
    auto* d = find<DeathSurface>("death_1");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(PhysicsTag::of(d->body), nullptr) << "a new tag from the reset";
}

// The empty input keeps the vehicle at the start, so only the obstacles can touch each other.
TEST_F(ObstacleTest, OnlyTheVehicleTriggersObstacles) {
    // A lying barrel dropped onto a parked car and a tyre: neither is set off by the other.
    drive(entry("car_1", {300, 6.75, 0}, {}, {1, 1, 1}) + entry("barrel_1", {300, 60, 0}, {90, 0, 0}, {1, 1, 1}) +
              entry("tire_1", {320, 120, 0}, {}, {1, 1, 1}),
          "desert", "");
    frames(60);
    auto* car = find<SmashableObstacle>("car_1");
    auto* barrel = find<Barrel>("barrel_1");
    auto* tire = find<TireObstacle>("tire_1");
    // Guards the checks below: if the barrel had not fallen, they would pass without any contact
    // to test.
    ASSERT_LT(bodyPos(*barrel).y, 40) << "the barrel came down";
    EXPECT_FALSE(car->isSmashed());
    EXPECT_TRUE(car->isArmed());
    EXPECT_EQ(barrel->ticksUntilExplode(), 0);
    EXPECT_TRUE(barrel->isArmed());
    EXPECT_EQ(tire->ticksUntilGone(), 0);
    EXPECT_TRUE(run->events().empty());
}
