/*
 * Keeps the start pose, lets mesh and pos follow the body, and enables the body only while the
 * vehicle is near. Reset puts the body back at its start and disables it; update then enables it
 * by distance. Kinds that carry a tag use switchOn and switchOff instead of waiting for that.
 */
#include "game/level/objects/LevelObject.h"

#include <cmath>
#include <numbers>

#include "game/level/ContactAction.h"
#include "game/level/Level.h"
#include "game/level/objects/ObstacleTag.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/Updater.h"

void LevelObject::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World*, LevelFactoryBase*) {
    _orgPos = p;
    _orgRot = rot;
    _orgSize = size;
    pos = p;
}

void LevelObject::setBodyEnabled(bool on) {
    if (body && body->IsEnabled() != on) body->SetEnabled(on);
}

void LevelObject::switchOn(ObstacleTag& tag) {
    setBodyEnabled(true);
    tag.arm(body, ContactAction::TYPE_EXPLOSION, this);
    if (mesh) mesh->visible = true;
}

void LevelObject::switchOff() {
    setBodyEnabled(false);
    if (mesh) mesh->visible = false;
}

void LevelObject::syncMeshFromBody() {
    if (!body) return;
    const Vec3 w = Level::toWorld(body->GetPosition());
    const double x = w.x, y = w.y;
    if (mesh) {
        mesh->position.x = x;
        mesh->position.y = y;
        mesh->rotation.z = -(body->GetAngle()) * 180 / std::numbers::pi;
    }
    pos.x = x;
    pos.y = y;
}

void LevelObject::reset(CheckPoint*) {
    _activated = false;
    if (!body) return;
    // The sign flips because mesh and physics angles run opposite ways; syncMeshFromBody flips it
    // back.
    body->SetTransform(Level::toPhys(_orgPos.x, _orgPos.y), static_cast<float>(-(_orgRot.z * std::numbers::pi / 180)));
    body->SetAwake(true);
    body->SetAngularVelocity(0);
    body->SetLinearVelocity(b2Vec2(0, 0));
    setBodyEnabled(false);
    // Called directly, since update skips the sync while the body is disabled.
    syncMeshFromBody();
}

void LevelObject::update(double, int) {
    if (!body || !_level) return;
    const Vehicle* v = _level->getVehicle();
    if (!v) return;
    if (_activated) {
        // Only a vehicle ahead in x by more than 2000 switches the object off, so between the two
        // distances it keeps its state.
        if (v->pos.x - pos.x > 2000) {
            _activated = false;
            setBodyEnabled(false);
        }
    } else {
        const double dx = pos.x - v->pos.x;
        const double dy = pos.y - v->pos.y;
        // 810000 is 900 squared: offsets of 600 and 600 give 720000, which is near enough.
        if (dx * dx + dy * dy < 810000) {
            _activated = true;
            setBodyEnabled(true);
        }
    }
    // Static bodies never report awake; for them being enabled is enough.
    const bool moving = body->GetType() == b2_staticBody || body->IsAwake();
    if (moving && body->IsEnabled()) syncMeshFromBody();
}

void LevelObject::kill() {
    if (mesh) mesh->removeFromParent();
    if (body) {
        b2Body* b = body;
        // Cleared first, so nothing can reach the body through this object once it is handed over
        // for destruction.
        body = nullptr;
        if (_level) _level->destroyBody(b);
    }
    readyToBeRemoved = true;
}
