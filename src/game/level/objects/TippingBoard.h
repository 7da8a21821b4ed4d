#pragma once
#include "game/level/objects/LevelObject.h"

// A seesaw plank that tips freely about its centre, pinned to the ground there.
class TippingBoard : public LevelObject {
public:
    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void forgetBodies() override;
    b2RevoluteJoint* joint() const { return _revJoint; }

private:
    b2RevoluteJoint* _revJoint = nullptr;
};
