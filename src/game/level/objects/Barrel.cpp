#include "game/level/objects/Barrel.h"

#include "BrovikEventDispatcher.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

void Barrel::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("barrel");
    mesh->position.z = 0;
    _lying = rot.x > 89 || rot.x < -89;
    if (_lying) {
        mesh->rotation.x = 90;
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Circle, .w = 8, .density = 0.1});
    } else {
        mesh->rotation.y = _random.next() * 360;
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 8, .h = 13.5, .density = 0.1});
    }
}

void Barrel::reset(CheckPoint* checkpoint) {
    LevelObject::reset(checkpoint);
    _gone = false;
    setBodyEnabled(true);
    _tag.arm(body, ContactAction::TYPE_EXPLOSION, this);
    if (mesh) mesh->visible = true;
    _tickUntilExplode = 0;
}

void Barrel::update(double dt, int tick) {
    // Once exploded the barrel stays switched off, however close the vehicle comes.
    if (_gone) return;
    LevelObject::update(dt, tick);
    if (_tickUntilExplode <= 0) return;
    if (--_tickUntilExplode > 0) return;
    _gone = true;
    setBodyEnabled(false);
    if (mesh) mesh->visible = false;
    BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_EXPLODE);
}

void Barrel::onContactAction(ContactAction*) {
    if (_gone) return;
    _tickUntilExplode = 9 + static_cast<int>(_random.next() * 6);
}
