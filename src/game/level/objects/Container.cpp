#include "game/level/objects/Container.h"

#include <numbers>

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/creation/LevelFactoryBase.h"

void Container::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("container");
    body = factory->makeDynamicBody(p.x, p.y, LevelFactoryBase::SHAPE_BOX, size.x / 2, size.y / 2,
                                    -(rot.z * std::numbers::pi / 180), 0.07, 1);
}
