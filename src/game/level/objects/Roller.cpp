/*
 * Builds a roller through RollerBody and pins it to the ground body with a motorised joint. Setup
 * leaves the motor at speed zero, and the first update gives it its running speed.
 */
#include "game/level/objects/Roller.h"

#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "game/level/objects/RollerBody.h"

void Roller::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    RollerBody::build(*this, p, size, factory, _random,
                      {.bigModel = "roller",
                       .smallMesh = [factory](double d, double length) {
                           // The cylinder takes a radius, so the diameter is halved; only the cap
                           // facing the viewer is made.
                           return std::make_shared<plat::scene::Mesh>(PrimitiveGeometry::cylinder(d / 2, length, 16, true, false),
                                                                      factory->getDefaultDynamicMaterial());
                       },
                       .density = 0.3});
    b2Body* ground = _level ? _level->getGroundBody() : nullptr;
    // Without a ground body there is no joint, and the roller stays loose.
    if (!ground) return;
    b2RevoluteJointDef def;
    def.Initialize(ground, body, body->GetPosition());
    def.enableMotor = true;
    def.maxMotorTorque = MAX_MOTOR_TORQUE;
    def.motorSpeed = 0;
    _revJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

void Roller::update(double dt, int tick) {
    LevelObject::update(dt, tick);
    if (_revJoint) _revJoint->SetMotorSpeed(MOTOR_SPEED);
}

void Roller::forgetBodies() {
    // The joint goes with the world, so update must not reach it afterwards.
    _revJoint = nullptr;
    LevelObject::forgetBodies();
}
