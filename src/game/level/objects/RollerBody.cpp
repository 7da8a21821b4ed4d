/*
 * Picks a roller's mesh by its diameter, then gives it a circular dynamic body of that same width,
 * so picture and physics match.
 */
#include "game/level/objects/RollerBody.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

void RollerBody::build(LevelObject& object, const LevelObject::Vec3& p, const LevelObject::Vec3& size, LevelFactoryBase* factory,
                       RunRandom& random, const Kind& kind) {
    const double d = size.x;
    if (d > 50) {
        object.mesh = DynamicGameMeshLibrary::getModel(kind.bigModel);
        // The model is 20 across, so a roller 60 wide gets scale 3.
        object.mesh->setScale(d / 20);
    } else {
        object.mesh = kind.smallMesh(d, size.z);
        object.mesh->position.z = -2 + random.next() * 4;
    }
    object.body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Circle, .w = d / 2, .density = kind.density, .friction = 3});
}
