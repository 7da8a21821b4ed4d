/*
 * Builds small courses from text entries, steps a run over them and checks that a prop's physics
 * body, mesh and own position agree. The cases cover props that fall freely, motor-driven rollers,
 * a board on a joint, a board on ropes, the reset to the start pose and a prop left far behind.
 * Positions are compared in course units through bodyPos, while body angles are radians with the
 * opposite sign to the mesh's rotation in degrees. The call to drive comes first in a test, since
 * the level lookups read the run it sets up.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "game/level/objects/Barrel.h"
#include "game/level/objects/Board.h"
#include "game/level/objects/CarObstacle.h"
#include "game/level/objects/Container.h"
#include "game/level/objects/HangingBoard.h"
#include "game/level/objects/MovingRoller.h"
#include "game/level/objects/Roller.h"
#include "game/level/objects/TippingBoard.h"
#include "game/level/objects/TireObstacle.h"

using plat::scene::Vec3;

class PropTest : public ObjectsTest {};

TEST_F(PropTest, LoosePropsFallAndComeToRestOnTheGround) {
    struct Case {
        const char* name;
        Vec3 size;
        double restY; // centre height once lying on the ground
    };
    // A prop comes to lie on its lower face, so restY is half of size.y: the 30 high container
    // rests with its centre at 15, the 120 high roller at 60.
    const Case cases[] = {
        {"board_1", {100, 4, 20}, 2},
        {"container_1", {60, 30, 30}, 15},
        {"moving_roller_1", {40, 40, 80}, 20},
        {"moving_roller_2", {120, 120, 80}, 60},
    };
    std::string body;
    // The starts are 150 apart so that neighbours do not touch as they fall: x is 200, 350, 500
    // and 650, and the widest prop, 120 across, reaches from 590 to 710.
    for (size_t i = 0; i < std::size(cases); ++i)
        body += entry(cases[i].name, {200.0 + 150 * static_cast<double>(i), 200, 0}, {}, cases[i].size);
    drive(body, "desert", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* o = level().getLevelObjectByType(c.name).front();
        EXPECT_TRUE(o->isActivated());
        EXPECT_NEAR(bodyPos(*o).y, c.restY, 1.5);
        // Followed while awake; the step that puts a body to sleep still moves it a hair.
        EXPECT_NEAR(o->pos.y, bodyPos(*o).y, 0.01) << "pos follows the body";
        EXPECT_NEAR(o->mesh->position.y, bodyPos(*o).y, 0.01);
    }
}

TEST_F(PropTest, RollerTurnsAgainstTheDirectionOfTravelAboutItsFixedCentre) {
    drive(entry("roller_1", {300, 60, 0}, {}, {40, 40, 60}) + entry("roller_2", {500, 80, 0}, {}, {120, 120, 60}), "desert", "");
    for (const char* name : {"roller_1", "roller_2"}) {
        SCOPED_TRACE(name);
        auto* r = find<Roller>(name);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->body->IsEnabled());
        EXPECT_LT(r->body->GetAngularVelocity(), 0);
        // MOTOR_SPEED is negative, so the two bounds together mean a speed between it and zero.
        // The large roller may still be gaining speed here.
        EXPECT_GE(r->body->GetAngularVelocity(), Roller::MOTOR_SPEED - 1e-3);
        EXPECT_NEAR(bodyPos(*r).x, r->startPos().x, 0.05);
        EXPECT_NEAR(bodyPos(*r).y, r->startPos().y, 0.05);
        EXPECT_GT(r->mesh->rotation.z, 0) << "counter-clockwise in the world";
    }
    // The small one is light enough for the motor to reach its speed.
    EXPECT_NEAR(find<Roller>("roller_1")->body->GetAngularVelocity(), Roller::MOTOR_SPEED, 1e-3);
}

TEST_F(PropTest, TippingBoardTurnsAboutItsFixedCentreAndTiltsBackOnReset) {
    drive(entry("tipping_board_1", {300, 30, 0}, {0, 0, 30}, {200, 6, 20}), "desert", "");
    auto* t = find<TippingBoard>("tipping_board_1");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->joint(), nullptr);
    // The entry's 30 degrees become -30 * pi / 180, about -0.524 radians, in the body.
    const float tilt = static_cast<float>(-30 * std::numbers::pi / 180);
    // The second argument wakes the body; Box2D drops an impulse on a sleeping body otherwise.
    t->body->ApplyAngularImpulse(5, true);
    frames(20);
    // 0.05 radians is about 3 degrees, well above rounding noise.
    EXPECT_GT(std::abs(t->body->GetAngle() - tilt), 0.05f) << "it turns";
    EXPECT_NEAR(bodyPos(*t).x, 300, 0.05);
    EXPECT_NEAR(bodyPos(*t).y, 30, 0.05);

    run->game().resetCheckPoint();
    // No frame runs between the reset and these checks, so the reset itself has to set both the
    // body and the mesh.
    EXPECT_FLOAT_EQ(t->body->GetAngle(), tilt);
    EXPECT_NEAR(t->mesh->rotation.z, 30, 1e-4);
}

TEST_F(PropTest, HangingBoardHangsOnTwoRopesThatShowInTheScene) {
    drive(entry("hanging_board_1", {400, 200, 0}, {}, {120, 8, 30}), "desert", "");
    auto* h = find<HangingBoard>("hanging_board_1");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->ropes().size(), 2u);
    // Lying on the ground, the 8 high plank would have its centre near 4, far outside the
    // tolerance.
    EXPECT_NEAR(bodyPos(*h).y, 200, 15) << "held up by the ropes, not on the ground";
    EXPECT_NEAR(bodyPos(*h).x, 400, 1);
    for (const auto& rope : h->ropes()) {
        EXPECT_NE(rope.mesh->parent(), nullptr);
        EXPECT_EQ(rope.mesh->parent(), h->mesh->parent());
        // The absolute value accepts a rope mesh laid in either direction, at 90 or at -90
        // degrees.
        EXPECT_NEAR(std::abs(rope.mesh->rotation.z), 90, 3) << "hanging straight down";
        EXPECT_NEAR(rope.mesh->position.y, bodyPos(*h).y + HangingBoard::ROPE_LENGTH / 2, 15);
    }
    // Index 0 is the left rope. A quarter of the 120 long plank is 30, which puts the ropes at 370
    // and 430.
    const double left = h->ropes()[0].mesh->position.x, right = h->ropes()[1].mesh->position.x;
    EXPECT_NEAR(left, 400 - 30, 1) << "a quarter of the plank from its centre";
    EXPECT_NEAR(right, 400 + 30, 1);

    // Pushed sideways it swings back towards its place below the anchors.
    h->body->ApplyLinearImpulseToCenter(b2Vec2(h->body->GetMass() * 5, 0), true);
    // An impulse of mass times 5 changes the speed by 5 whatever the plank weighs, so the distance
    // reached here does not hang on its density.
    frames(5);
    const double out = bodyPos(*h).x;
    EXPECT_GT(out, 405);
    EXPECT_TRUE(until([&] { return bodyPos(*h).x < 400; }, 400)) << "swings back through";
    EXPECT_NEAR(bodyPos(*h).y, 200, 15);
}

TEST_F(PropTest, EveryKindReturnsToItsStartPoseOnReset) {
    struct Case {
        const char* name;
        Vec3 pos;
        double rotZ;
        Vec3 size;
        // The barrel and the tire keep an enabled body while they are not activated; the bodies of
        // the other kinds are off until activation.
        bool onAfterReset;
    };
    const Case cases[] = {
        {"car_1", {200, 6.75, 0}, 0, {1, 1, 1}, false},
        {"barrel_1", {260, 13.5, 0}, 0, {1, 1, 1}, true},
        {"tire_1", {320, 7, 0}, 10, {1, 1, 1}, true},
        {"board_1", {400, 2, 0}, 20, {100, 4, 20}, false},
        {"container_1", {520, 15, 0}, -15, {60, 30, 30}, false},
        {"tipping_board_1", {650, 30, 0}, 30, {200, 6, 20}, false},
        {"roller_1", {800, 60, 0}, 0, {40, 40, 60}, false},
        {"moving_roller_1", {840, 20, 0}, 0, {40, 40, 80}, false},
        {"hanging_board_1", {870, 200, 0}, 0, {120, 8, 30}, false},
    };
    std::string body;
    for (const Case& c : cases) body += entry(c.name, c.pos, {0, 0, c.rotZ}, c.size);
    drive(body, "desert", "");
    frames(30);
    for (const Case& c : cases) {
        LevelObject* o = level().getLevelObjectByType(c.name).front();
        // Moves, turns and speeds up each body, so that a reset which left out one of these values
        // would be noticed.
        o->body->SetTransform(o->body->GetPosition() + b2Vec2(25, -10), 2);
        o->body->SetLinearVelocity(b2Vec2(3, 1));
        o->body->SetAngularVelocity(4);
    }
    run->game().resetCheckPoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* o = level().getLevelObjectByType(c.name).front();
        EXPECT_NEAR(bodyPos(*o).x, c.pos.x, 1e-3);
        EXPECT_NEAR(bodyPos(*o).y, c.pos.y, 1e-3);
        // The sign flips between mesh and body: the container's -15 degrees are about +0.262
        // radians here.
        EXPECT_NEAR(o->body->GetAngle(), -c.rotZ * std::numbers::pi / 180, 1e-5);
        EXPECT_EQ(o->body->GetLinearVelocity(), b2Vec2(0, 0));
        EXPECT_EQ(o->body->GetAngularVelocity(), 0);
        EXPECT_EQ(o->body->IsEnabled(), c.onAfterReset);
        EXPECT_FALSE(o->isActivated());
        EXPECT_NEAR(o->mesh->position.x, c.pos.x, 1e-3);
        EXPECT_NEAR(o->mesh->position.y, c.pos.y, 1e-3);
        EXPECT_NEAR(o->mesh->rotation.z, c.rotZ, 1e-4);
        EXPECT_NEAR(o->pos.x, c.pos.x, 1e-3);
    }
    // The roller keeps turning from its start pose once it is switched on again.
    run->frame();
    auto* r = find<Roller>("roller_1");
    EXPECT_TRUE(r->body->IsEnabled());
    frames(5);
    EXPECT_NEAR(r->body->GetAngularVelocity(), Roller::MOTOR_SPEED, 1e-3);
}

TEST_F(PropTest, PropsLeftFarBehindSwitchOffAndComeBackAtTheStart) {
    drive(entry("moving_roller_1", {-300, 20, 0}, {}, {40, 40, 80}), "desert", "0 up on\n");
    auto* m = find<MovingRoller>("moving_roller_1");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(until([&] { return vehicle().pos.x - m->pos.x > 2000; }, 2000));
    // The distance was reached by the last step; one more frame lets the level act on it.
    run->frame();
    EXPECT_FALSE(m->body->IsEnabled());
    run->game().resetCheckPoint();
    EXPECT_NEAR(bodyPos(*m).x, -300, 1e-3);
    // The reset restores the pose but does not enable the body by itself.
    EXPECT_FALSE(m->body->IsEnabled());
}
