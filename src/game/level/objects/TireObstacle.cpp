/*
 * Builds a light box-bodied tyre and hands its later life to the fuse: contact lights it, update
 * counts it down, reset rearms it. Setup arms nothing itself.
 */
#include "game/level/objects/TireObstacle.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

TireObstacle::~TireObstacle() { _tag.release(body); }

void TireObstacle::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("tire");
    mesh->position.z = -2 + _random.next() * 4;
    // Just a tyre placed with a z rotation gets a random turn about y; others keep the model's
    // facing.
    if (rot.z != 0) mesh->rotation.y = _random.next() * 360;
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 12, .h = 7, .density = 0.2});
}

void TireObstacle::reset(CheckPoint* checkpoint) {
    LevelObject::reset(checkpoint);
    _fuse.rearm();
}

void TireObstacle::update(double dt, int tick) { _fuse.update(dt, tick); }

void TireObstacle::onContactAction(ContactAction*) { _fuse.light(); }
