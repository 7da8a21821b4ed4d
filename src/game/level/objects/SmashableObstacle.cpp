/*
 * Builds a climbable box body and a mesh from the look's numbers, then arms the body to report
 * contact. Setup fixes the colour suffix once; the contact handler uses the same suffix to find
 * the matching smashed geometry. The handler runs the base class's reaction first.
 */
#include "game/level/objects/SmashableObstacle.h"

#include "Config.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/RunRandom.h"
#include "game/level/creation/LevelFactoryBase.h"

void SmashableObstacle::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    if (_look.twoColours) _colorID = _random.next() > 0.5 ? "_red" : "_blue";
    // The body itself is not rotated: a turned obstacle only gets another width, here passed as a
    // half extent.
    const bool turned = rot.y > 45;
    const double w = turned ? _look.turnedWidth : _look.width;
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::ClimbBox, .w = w / 2, .h = _look.height / 2, .density = 3});
    mesh = DynamicGameMeshLibrary::getModel(_look.model + _colorID);
    mesh->setScale(_look.scale);
    // A draw of 0.5 gives depth 0, or -4 when turned.
    mesh->position.z = -3 + _random.next() * 6 - (turned ? 4 : 0);
    const double flip = _random.next() > 0.5 ? 0 : 180;
    const double jitter = _look.facingJitter ? _random.next() * 6 : 0;
    mesh->rotation.y = rot.y + flip + jitter;
    _tag.arm(body, ContactAction::TYPE_EXPLOSION, this);
}

void SmashableObstacle::onContactAction(ContactAction* action) {
    ExplodableLevelObject::onContactAction(action);
    _smashed = true;
    // Only the shape changes: material, scale, depth and turn stay.
    if (mesh) mesh->geometry = DynamicGameMeshLibrary::getModelGeometry(_look.smashedModel + _colorID);
}

int SmashableObstacle::getScore() const { return Config::explodeTime; }
