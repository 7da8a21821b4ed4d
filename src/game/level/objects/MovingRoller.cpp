/*
 * Builds a freely rolling body and its mesh through RollerBody, with a density that falls as the
 * diameter grows.
 */
#include "game/level/objects/MovingRoller.h"

#include <algorithm>

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/objects/RollerBody.h"

// A diameter of 90 gives 2 and 180 gives 1; from 261 upwards the floor of 0.1 holds.
double MovingRoller::densityFor(double diameter) { return std::max(3 - diameter / 90, MIN_DENSITY); }

void MovingRoller::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    RollerBody::build(*this, p, size, factory, _random,
                      {.bigModel = "moving_roller",
                       .smallMesh = [](double d, double length) {
                           // The small model has radius 5 and length 100.
                           auto mesh = DynamicGameMeshLibrary::getModel("moving_roller_small");
                           // A diameter of 50 and length of 200 scale by 5, 5 and 2.
                           mesh->scale = {d / 10, d / 10, length / 100};
                           return mesh;
                       },
                       .density = densityFor(size.x)});
}
