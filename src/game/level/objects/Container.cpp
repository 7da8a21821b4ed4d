/*
 * Gives the container its model and a light dynamic box body built from the listed size.
 */
#include "game/level/objects/Container.h"

#include <numbers>

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/creation/LevelFactoryBase.h"

void Container::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("container");
    // Half extents go in, and degrees become negated radians: a rot.z of 90 gives about -1.571,
    // which syncMeshFromBody turns back into 90.
    body = factory->makeDynamicBody({.x = p.x,
                                     .y = p.y,
                                     .shape = BodyShape::Box,
                                     .w = size.x / 2,
                                     .h = size.y / 2,
                                     .angle = -(rot.z * std::numbers::pi / 180),
                                     .density = 0.07});
}
