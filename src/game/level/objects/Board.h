#pragma once
#include "game/level/objects/LevelObject.h"

// A loose plank lying on the course.
class Board : public LevelObject {
public:
    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
};
