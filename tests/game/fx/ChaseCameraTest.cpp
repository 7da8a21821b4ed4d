/*
 * Checks how the chase camera follows a node. Unit tests call update() by hand on a bare
 * ChaseCamera; a fixture then follows the camera inside a scripted run. An update moves camera and
 * look target a fixed share of the way to their goals, so a result depends on how many updates
 * have run since the target was set. The target's previous position is state too: without one, a
 * step has no look-ahead. Tests therefore either trace single steps or update until the remaining
 * gap is below the tolerance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "dataDef/LevelResult.h"
#include "game/fx/ChaseCamera.h"
#include "game/level/objects/CheckPoint.h"

using plat::scene::Vec3;

namespace {

void expectVec(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// The name a test picks decides the goals: in the cases below vehicle_chassi gets look-ahead and
// lift, and another name gets neither.
std::shared_ptr<plat::scene::Node> targetNamed(const std::string& name) {
    auto n = std::make_shared<plat::scene::Node>();
    n->name = name;
    return n;
}

} // namespace

// Two steps from rest: the first has no previous position, the second moves 15 units in x.
TEST(ChaseCamera, LooksAheadOfTheChassisOnlyOnceItHasMoved) {
    struct Case {
        const char* name;
        Vec3 look2, cam2;
        double vx2;
    };
    // In the chassis case camera x starts at -5 and heads for 15 - 50 + 0.75 x 105 = 43.75, so it
    // moves 0.1 x 48.75 = 4.875 to -0.125. Without look-ahead the goal is -35 and the step 0.1 x
    // -30 = -3.
    const Case cases[] = {
        // look-ahead 40 + 15 / 15 x 65 = 105, lift 20
        {"vehicle_chassi", {24, 3, 0}, {-0.125, 2.925, -250}, 4.875},
        {"ghost_brovik", {3, 0, 0}, {-8, 2.925, -250}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaseCamera cam;
        auto t = targetNamed(c.name);
        cam.setCamTarget(t);
        cam.update();
        expectVec(cam.lookTarget(), {0, 0, 0}, "first look target: no look-ahead, no lift");
        expectVec(cam.position(), {-5, 1.5, -250}, "first step: 0.1 of x and z, 0.05 of y");
        EXPECT_DOUBLE_EQ(cam.get2dVelocity().x, -5);
        EXPECT_DOUBLE_EQ(cam.get2dVelocity().y, 1.5);

        t->position.x = 15;
        cam.update();
        expectVec(cam.lookTarget(), c.look2, "second look target");
        expectVec(cam.position(), c.cam2, "second position");
        EXPECT_NEAR(cam.get2dVelocity().x, c.vx2, 1e-9);
        EXPECT_NEAR(cam.get2dVelocity().y, 1.425, 1e-9);
        expectVec(cam.camera()->lookAt, cam.lookTarget(), "the lens looks at the look target");
    }
}

TEST(ChaseCamera, StaysBehindATargetThatTurnsAboutZ) {
    ChaseCamera cam;
    auto t = targetNamed("box");
    t->rotation.z = 135;
    cam.setCamTarget(t);
    // The slowest axis closes 5% of its gap a step, so 800 steps leave far less than the 1e-9 that
    // expectVec allows.
    for (int i = 0; i < 800; ++i) cam.update();
    expectVec(cam.position(), {-50, 30, -250}, "settled beside and behind the target");
}

TEST(ChaseCamera, AxisSelectorWrapsAndMovesTheCamera) {
    struct Case {
        int add;
        int selector;
        Vec3 settled; // with the target at the origin, not turned
    };
    // The selector swings a 250 unit arm around a fixed x of -50: 1 gives x = -50 - 250 = -300 and
    // z = 0, -1 gives x = -50 + 250 = 200. Adding 3 wraps to -1; 2 and -2 stay different numbers
    // but settle at the same place.
    const Case cases[] = {
        {0, 0, {-50, 30, -250}},  {1, 1, {-300, 30, 0}},  {2, 2, {-50, 30, 250}}, {3, -1, {200, 30, 0}},
        {-1, -1, {200, 30, 0}}, {-2, -2, {-50, 30, 250}}, {-3, 1, {-300, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        ChaseCamera cam;
        cam.rotateTarget(c.add);
        EXPECT_EQ(cam.rotateSelector(), c.selector);
        cam.setCamTarget(targetNamed("box"));
        for (int i = 0; i < 600; ++i) cam.update();
        EXPECT_NEAR(cam.position().x, c.settled.x, 1e-6);
        EXPECT_NEAR(cam.position().y, c.settled.y, 1e-6);
        EXPECT_NEAR(cam.position().z, c.settled.z, 1e-6);
    }
}

TEST(ChaseCamera, ResetJumpsToTheCheckpointAndKeepsDepthAndLastPosition) {
    ChaseCamera cam;
    auto t = targetNamed("vehicle_chassi");
    t->position = {3000, 200, 0};
    cam.setCamTarget(t);
    for (int i = 0; i < 30; ++i) cam.update();
    const double z = cam.position().z, lookZ = cam.lookTarget().z;

    CheckPoint cp;
    cp.pos = {500, 80, 0};
    cam.reset(&cp);
    expectVec(cam.position(), {500, 180, z}, "camera 100 above the checkpoint");
    expectVec(cam.lookTarget(), {500, 80, lookZ}, "look target at the checkpoint");
    // Had this moved anything, the step below, worked out from x = 500, would come out
    // differently.
    cam.reset(nullptr); // nothing

    // The first step measures the jump back from 3000 as movement: one strongly negative
    // look-ahead, from which look target and camera ease back.
    t->position = {500, 80, 0};
    cam.update();
    // About -10793, which takes the look target to about -1659 and the camera to about -314.5.
    // Once the target stands still the look-ahead is 40 again, hence 540 and 500 - 50 + 30 = 480
    // below.
    const double ahead = 40 + (500.0 - 3000) / 15 * 65;
    EXPECT_NEAR(cam.lookTarget().x, 500 + 0.2 * ahead, 1e-9);
    EXPECT_NEAR(cam.position().x, 500 + 0.1 * (-50 + 0.75 * ahead), 1e-9);
    for (int i = 0; i < 300; ++i) cam.update();
    EXPECT_NEAR(cam.lookTarget().x, 540, 1e-6);
    EXPECT_NEAR(cam.position().x, 480, 1e-6);
}

TEST(ChaseCamera, PointerTiltFollowsTheDistanceFromTheStageCentre) {
    struct Case {
        double px, py;
        double dx, dy;
    };
    // The shift is 0.08 of the distance from the centre (400, 240): (800, 0) gives 0.08 x 400 = 32
    // and 0.08 x 240 = 19.2. (2000, -50) lies off the stage and gives no more than the corner
    // does.
    const Case cases[] = {{400, 240, 0, 0}, {800, 0, 32, 19.2}, {2000, -50, 32, 19.2}, {0, 480, -32, -19.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        ChaseCamera cam;
        cam.enableMouseTiltControl([&] { return ChaseCamera::Pointer{c.px, c.py, 800, 480}; });
        cam.setCamTarget(targetNamed("box"));
        for (int i = 0; i < 600; ++i) cam.update();
        EXPECT_NEAR(cam.position().x, -50 + c.dx, 1e-6);
        EXPECT_NEAR(cam.position().y, 30 + c.dy, 1e-6);
    }
}

// The camera on a scripted run: every frame's step follows from the chassis positions.
class ChaseCameraRunTest : public ObjectsTest {
protected:
    struct Step {
        Vec3 cam, look;
    };
    // The step the camera should take from `before` for chassis positions prev -> p.
    static Step expected(const Step& before, const Vec3& p, const Vec3* prev) {
        // A null prev stands for the first step after the target is set. At 3 units a tick the
        // look-ahead is 40 + 3 / 15 x 65 = 53.
        const double ahead = prev ? 40 + (p.x - prev->x) / 15 * 65 : 0, lift = prev ? 20 : 0;
        Step s = before;
        s.look.x += 0.2 * (p.x + ahead - s.look.x);
        s.look.y += 0.15 * (p.y + lift - s.look.y);
        s.look.z += 0.15 * (p.z - s.look.z);
        s.cam.x += 0.1 * (p.x - 50 + 0.75 * ahead - s.cam.x);
        s.cam.z += 0.1 * (p.z - 250 - s.cam.z);
        s.cam.y += 0.05 * (p.y + 30 - s.cam.y);
        return s;
    }
    ChaseCamera& camera() { return *run->game().getCamera(); }
    Step now() { return {camera().position(), camera().lookTarget()}; }
    Vec3 chassis() { return vehicle().mesh->position; }
    void expectStep(const Step& want, int frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(camera().position().x, want.cam.x, 1e-6);
        EXPECT_NEAR(camera().position().y, want.cam.y, 1e-6);
        EXPECT_NEAR(camera().position().z, want.cam.z, 1e-6);
        EXPECT_NEAR(camera().lookTarget().x, want.look.x, 1e-6);
        EXPECT_NEAR(camera().lookTarget().y, want.look.y, 1e-6);
    }
};

TEST_F(ChaseCameraRunTest, FollowsTheChassisComesDownFromAboveAndJumpsBackOnAReset) {
    start(withStart(""), FLAT, "0 up on\n150 reset\n", 3000);
    untilCreated();
    EXPECT_EQ(camera().target(), vehicle().mesh);
    EXPECT_EQ(vehicle().mesh->name, "vehicle_chassi");
    // The frame that built the run placed the camera at the start checkpoint (0, 40), 100
    // above it, raised it by 200 and took the first step, without look-ahead.
    expectStep(expected({{0, 340, -250}, {0, 40, 0}}, chassis(), nullptr), -1);
    Vec3 prev = chassis();

    Step before;
    double fastest = 0;
    int resets = 0;
    for (int f = 0; f < 400; ++f) {
        // Read before the frame, because the expected step starts from where the camera was.
        before = now();
        run->frame();
        if (run->game().levelResult()->numResets != resets) {
            // The reset lands the camera at the checkpoint before this frame's step.
            resets = run->game().levelResult()->numResets;
            // Depth stays as it was, and prev keeps the place before the reset, which is what
            // makes the look-ahead strongly negative.
            before.cam.x = 0, before.cam.y = 140, before.look.x = 0, before.look.y = 40;
            const Step after = expected(before, chassis(), &prev);
            expectStep(after, f);
            // With the chassis back near x = 0 this needs a look-ahead below -2500, so a jump back
            // of more than about 586 units.
            EXPECT_LT(camera().lookTarget().x, -500) << "the jump back counts as fast backward travel";
        } else {
            expectStep(expected(before, chassis(), &prev), f);
        }
        // On a reset, before holds the checkpoint values, so the velocity is the easing step alone
        // and leaves out the jump.
        EXPECT_NEAR(camera().get2dVelocity().x, camera().position().x - before.cam.x, 1e-9);
        EXPECT_NEAR(camera().get2dVelocity().y, camera().position().y - before.cam.y, 1e-9);
        fastest = std::max(fastest, chassis().x - prev.x);
        prev = chassis();
    }
    EXPECT_EQ(resets, 1);
    EXPECT_GT(fastest, 3) << "the car drove";
}

TEST_F(ChaseCameraRunTest, KeepsEasingTowardsTheStandingCarWhilePaused) {
    drive("", "desert", "");
    frames(60);
    run->game().setPaused(true);
    const Vec3 p = chassis();
    // The camera still updates while paused. After 400 steps even the slowest axis keeps only
    // about 1e-9 of its gap.
    for (int i = 0; i < 400; ++i) run->frame();
    EXPECT_EQ(chassis(), p) << "nothing moves the car while paused";
    // A standing chassis is looked at 40 units ahead and 20 up; the camera sits 20 units
    // left of it (offset -50 plus 0.75 of the look-ahead) and 30 up.
    EXPECT_NEAR(camera().lookTarget().x, p.x + 40, 1e-3);
    EXPECT_NEAR(camera().lookTarget().y, p.y + 20, 1e-3);
    EXPECT_NEAR(camera().position().x, p.x - 20, 1e-3);
    EXPECT_NEAR(camera().position().y, p.y + 30, 1e-2);
    EXPECT_NEAR(camera().position().z, -250, 1e-3);
}
