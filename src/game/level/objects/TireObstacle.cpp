#include "game/level/objects/TireObstacle.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

TireObstacle::~TireObstacle() { _tag.release(body); }

void TireObstacle::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("tire");
    mesh->position.z = -2 + _random.next() * 4;
    if (rot.z != 0) mesh->rotation.y = _random.next() * 360;
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 12, .h = 7, .density = 0.2});
}

void TireObstacle::reset(CheckPoint* checkpoint) {
    LevelObject::reset(checkpoint);
    _gone = false;
    setBodyEnabled(true);
    _tag.arm(body, ContactAction::TYPE_EXPLOSION, this);
    if (mesh) mesh->visible = true;
    _tickUntilExplode = 0;
}

void TireObstacle::update(double dt, int tick) {
    // Once gone the tyre stays switched off, however close the vehicle comes.
    if (_gone) return;
    LevelObject::update(dt, tick);
    if (_tickUntilExplode <= 0) return;
    if (--_tickUntilExplode > 0) return;
    _gone = true;
    setBodyEnabled(false);
    if (mesh) mesh->visible = false;
}

void TireObstacle::onContactAction(ContactAction*) {
    if (_gone) return;
    _tickUntilExplode = 60 + static_cast<int>(_random.next() * 30);
}
