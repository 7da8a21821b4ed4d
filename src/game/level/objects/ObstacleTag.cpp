/*
 * Owns the tag and counts as armed only while the body carries that very tag.
 */
#include "game/level/objects/ObstacleTag.h"

void ObstacleTag::arm(b2Body* body, const std::string& type, LevelObject* owner) {
    if (!body) return;
    auto fresh = std::make_unique<ContactAction>(type, true, owner);
    // Attach comes before the move, which frees the previous tag.
    PhysicsTag::attach(body, fresh.get());
    _tag = std::move(fresh);
}

void ObstacleTag::release(b2Body* body) {
    if (body && _tag && PhysicsTag::of(body) == _tag.get()) PhysicsTag::attach(body, nullptr);
}

bool ObstacleTag::armedOn(b2Body* body) const { return body && _tag && PhysicsTag::of(body) == _tag.get(); }
