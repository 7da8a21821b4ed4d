#pragma once
#include "game/level/objects/LevelObject.h"

class RunRandom;

// A roller pinned to the ground at its centre and turned by a motor, its top moving against
// the direction of travel.
class Roller : public LevelObject {
public:
    static constexpr float MOTOR_SPEED = -2.5f; // radians per second, physics orientation
    static constexpr float MAX_MOTOR_TORQUE = 100;

    explicit Roller(RunRandom& random) : _random(random) {}

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void update(double dt, int tick) override;
    void forgetBodies() override;
    b2RevoluteJoint* joint() const { return _revJoint; }

private:
    RunRandom& _random;
    b2RevoluteJoint* _revJoint = nullptr;
};
