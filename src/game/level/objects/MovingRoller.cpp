#include "game/level/objects/MovingRoller.h"

#include <algorithm>

#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

double MovingRoller::densityFor(double diameter) { return std::max(3 - diameter / 90, MIN_DENSITY); }

void MovingRoller::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    const double d = size.x;
    if (d > 50) {
        // The model has radius 10.
        mesh = DynamicGameMeshLibrary::getModel("moving_roller");
        mesh->setScale(d / 20);
    } else {
        // The small model has radius 5 and length 100.
        mesh = DynamicGameMeshLibrary::getModel("moving_roller_small");
        mesh->position.z = -2 + _random.next() * 4;
        mesh->scale = {d / 10, d / 10, size.z / 100};
    }
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Circle, .w = d / 2, .density = densityFor(d), .friction = 3});
}
