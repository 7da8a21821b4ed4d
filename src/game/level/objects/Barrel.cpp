/*
 * Gives a barrel its model and a light body, and leaves the timing to the fuse: a contact only
 * lights it, and update() sends the explode event when it reports the end.
 */
#include "game/level/objects/Barrel.h"

#include "BrovikEventDispatcher.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

void Barrel::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("barrel");
    mesh->position.z = 0;
    // A tilt of 90 or -90 counts as lying and 45 as standing; a lying barrel gets a circle so that
    // it can roll.
    _lying = rot.x > 89 || rot.x < -89;
    if (_lying) {
        mesh->rotation.x = 90;
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Circle, .w = 8, .density = 0.1});
    } else {
        // Turns only the model; the body's angle stays 0.
        mesh->rotation.y = _random.next() * 360;
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 8, .h = 13.5, .density = 0.1});
    }
}

void Barrel::reset(CheckPoint* checkpoint) {
    LevelObject::reset(checkpoint);
    _fuse.rearm();
}

void Barrel::update(double dt, int tick) {
    if (_fuse.update(dt, tick)) BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_EXPLODE);
}

void Barrel::onContactAction(ContactAction*) { _fuse.light(); }
