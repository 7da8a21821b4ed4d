#pragma once
#include "game/level/objects/LevelObject.h"

// A light container that the vehicle can push around; its model is the same whatever the
// listed size, only the body follows it.
class Container : public LevelObject {
public:
    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
};
