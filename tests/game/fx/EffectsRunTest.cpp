/*
 * Runs the effects inside the whole game: a course and a key script go in through drive(), frames
 * are stepped, and the FXManager of the running game is inspected. Events and run state, not fixed
 * frame numbers, mostly decide when to look, since a trail or an explosion exists only after the
 * car has reached something.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "dataDef/LevelResult.h"
#include "SoundLog.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "game/fx/Particle.h"
#include "game/fx/SnowParticle.h"
#include "game/fx/TireTrail.h"

using plat::scene::Vec3;

class EffectsRunTest : public ObjectsTest {
protected:
    // The reference belongs to the current run, so fetch it again after run.reset() and a new
    // drive().
    FXManager& fx() { return *run->game().getFxManager(); }
};

TEST_F(EffectsRunTest, SpinningWheelsAskForDustAndThePoolStaysParked) {
    struct Case {
        const char* environment;
        const char* inputs;
        bool asks;
    };
    const Case cases[] = {
        {"desert", "0 up on\n", true},
        {"arctic", "0 up on\n", true},
        {"city", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        drive("", c.environment, c.inputs);
        frames(90);
        if (c.asks) EXPECT_GT(fx().dustRequests(), 10);
        else EXPECT_EQ(fx().dustRequests(), 0) << "a standing car asks for no dust";
        // Requests are counted, yet no puff leaves its parking place.
        for (const auto& p : fx().particles()) EXPECT_EQ(p->position, (Vec3{FXManager::PARKED_X, 0, 0}));
        run.reset();
    }
}

TEST_F(EffectsRunTest, SnowFallsAroundTheCameraOnArcticCoursesOnly) {
    drive("", "arctic");
    ASSERT_EQ(fx().effects().size(), static_cast<size_t>(FXManager::SNOW_FLAKES));
    frames(200);
    const Vec3 cam = run->game().getCamera()->position();
    int inView = 0;
    for (const auto& e : fx().effects()) {
        auto* flake = dynamic_cast<SnowParticle*>(e.get());
        // Has to stop the test here, as the next line uses the pointer.
        ASSERT_NE(flake, nullptr);
        EXPECT_EQ(flake->parent(), run->game().scene()->root.get());
        const Vec3& p = flake->position;
        // A loose box around the camera: 150 behind to 300 ahead in x, no more than 120 below, and
        // deeper than the camera.
        inView += p.x > cam.x - 150 && p.x < cam.x + 300 && p.y > cam.y - 120 && p.z > cam.z ? 1 : 0;
    }
    EXPECT_GT(inView, FXManager::SNOW_FLAKES / 2) << "the flakes follow the camera as the car drives";
    run.reset();

    drive("", "tropical");
    EXPECT_TRUE(fx().effects().empty());
}

TEST_F(EffectsRunTest, BonusTimeDrawsTheRibbonBehindTheCarUntilItRunsOut) {
    // A pickup 2000 ms of bonus: 96 ticks of trail.
    drive(course::obj("pickup_score_1", 300, 20, 30), "desert", "0 up on\n400 reset\n");
    ASSERT_TRUE(until([&] { return events("pickup") > 0; }));
    // One more frame after the pickup, so that the trail, which is made on first use, exists when
    // it is fetched.
    run->frame();
    TireTrail* trail = fx().trail(5);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->parent(), run->game().scene()->root.get());
    size_t most = 0;
    // 90 frames stay inside the 96 ticks of bonus.
    for (int i = 0; i < 90; ++i) {
        run->frame();
        most = std::max(most, trail->triangles().size());
        EXPECT_LE(trail->triangles().size(), TireTrail::MAX_TRIANGLES);
    }
    EXPECT_EQ(most, TireTrail::MAX_TRIANGLES) << "the car moves far enough to fill it";
    // The newest edge is at the chassis' last laid position, across the motion.
    const auto& newest = trail->triangles().back();
    // Corners 0 and 2 of the newest triangle are the two ends of the newest edge, so their mean is
    // the point it was laid at.
    EXPECT_NEAR((newest[0].at.x + newest[2].at.x) / 2, trail->lastPos().x, 1e-6);
    EXPECT_NEAR(trail->lastPos().z, vehicle().mesh->position.z, 1e-6);
    EXPECT_LT(std::fabs(trail->lastPos().x - vehicle().pos.x), 60);

    ASSERT_TRUE(until([&] { return vehicle().getBonusTime() <= 0; }));
    // Leaves time for the closing edge that the end of the bonus lays; only after it must the
    // position stand still.
    frames(2);
    const Vec3 last = trail->lastPos();
    frames(30);
    EXPECT_EQ(trail->lastPos(), last) << "no edges without bonus";
    EXPECT_FALSE(fx().trailActive());

    ASSERT_TRUE(until([&] { return run->game().levelResult()->numResets > 0; }));
    EXPECT_EQ(trail->triangles().size(), 2u) << "the reset clears the ribbon";
}

TEST_F(EffectsRunTest, SmashingAnObstacleSoundsTheExplosionOnce) {
    // Created before the drive so that it is there when the explosion sounds.
    SoundLog sounds;
    drive(entry("car_1", {400, 6.75, 0}, {0, 0, 0}, {10, 10, 10}));
    const size_t nodes = run->game().scene()->root->countNodes();
    ASSERT_TRUE(until([&] { return events("explode", "car_1") > 0; }));
    EXPECT_EQ(sounds.explosions, 1);
    EXPECT_NEAR(fx().lastExplosion().y, 6.75 + 20, 1) << "above the smashed car";
    frames(60);
    EXPECT_EQ(sounds.explosions, 1);
    // At most, not equal, so nodes may leave the scene after the smash.
    EXPECT_LE(run->game().scene()->root->countNodes(), nodes) << "an explosion adds nothing to the scene";
}
