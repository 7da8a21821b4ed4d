/*
 * Raises "death" from a static box that has no mesh. Setup only builds the box; reset puts the tag
 * on it and turns on the flag held by the level, which the first touch turns off again.
 */
#include "game/level/objects/DeathSurface.h"

#include <numbers>

#include "BrovikEventDispatcher.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"

DeathSurface::~DeathSurface() {
    // The body may outlive this object inside the world; it must not point at a freed tag.
    if (body && PhysicsTag::of(body) == _tag.get()) PhysicsTag::attach(body, nullptr);
}

void DeathSurface::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    _world = world;
    body = LevelFactoryBase::makeStaticBox(world, p.x, p.y, size.x / 2, size.y / 2, -(rot.z * std::numbers::pi / 180));
}

void DeathSurface::reset(CheckPoint*) {
    if (body) {
        // The old tag is freed by the move below, after the body already carries the new one.
        auto tag = std::make_unique<ContactAction>(ContactAction::TYPE_DEATH, true, this);
        PhysicsTag::attach(body, tag.get());
        _tag = std::move(tag);
    }
    if (_level) _level->setDeathSurfacesEnabled(true);
}

void DeathSurface::onContactAction(ContactAction*) {
    if (_level && _level->deathSurfacesEnabled()) BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_DEATH);
    if (_level) _level->setDeathSurfacesEnabled(false);
}
