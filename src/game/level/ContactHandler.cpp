#include "game/level/ContactHandler.h"

#include "game/level/ContactAction.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/vehicle/Vehicle.h"
#include "game/level/vehicle/Wheel.h"

namespace {

ContactAction* actionOf(PhysicsTag* t) {
    return t && t->tagKind() == PhysicsTag::Kind::ContactAction ? static_cast<ContactAction*>(t) : nullptr;
}

// An "explosion" or "death" tag acts on its owner; a one-time tag then leaves its body.
void trigger(b2Body* other, ContactAction* action) {
    if (!action || (action->type != ContactAction::TYPE_EXPLOSION && action->type != ContactAction::TYPE_DEATH)) return;
    const bool oneTime = action->oneTimeUse;
    if (action->levelObject) action->levelObject->onContactAction(action);
    // Only take off the tag that acted: the owner may have put a new one on meanwhile.
    if (oneTime && PhysicsTag::of(other) == action) PhysicsTag::attach(other, nullptr);
}

} // namespace

void ContactHandler::BeginContact(b2Contact* contact) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    PhysicsTag* ta = PhysicsTag::of(a);
    PhysicsTag* tb = PhysicsTag::of(b);

    Wheel* wheel = nullptr;
    b2Body* other = nullptr;
    if (ta && ta->tagKind() == PhysicsTag::Kind::Wheel) {
        wheel = static_cast<Wheel*>(ta);
        other = b;
    } else if (tb && tb->tagKind() == PhysicsTag::Kind::Wheel) {
        wheel = static_cast<Wheel*>(tb);
        other = a;
    }
    if (wheel) {
        ContactAction* action = actionOf(PhysicsTag::of(other));
        if (!action) return;
        if (action->type == ContactAction::TYPE_TRAIL) {
            wheel->isOnGround = true;
            wheel->wasOnGround = true;
        } else {
            trigger(other, action);
        }
        return;
    }

    Vehicle* vehicle = nullptr;
    if (ta && ta->tagKind() == PhysicsTag::Kind::Vehicle) {
        vehicle = static_cast<Vehicle*>(ta);
        other = b;
    } else if (tb && tb->tagKind() == PhysicsTag::Kind::Vehicle) {
        vehicle = static_cast<Vehicle*>(tb);
        other = a;
    }
    if (!vehicle) return;
    vehicle->onChassiContact();
    trigger(other, actionOf(PhysicsTag::of(other)));
}

void ContactHandler::EndContact(b2Contact* contact) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    PhysicsTag* ta = PhysicsTag::of(a);
    PhysicsTag* tb = PhysicsTag::of(b);
    Wheel* wheel = nullptr;
    b2Body* other = nullptr;
    if (ta && ta->tagKind() == PhysicsTag::Kind::Wheel) {
        wheel = static_cast<Wheel*>(ta);
        other = b;
    } else if (tb && tb->tagKind() == PhysicsTag::Kind::Wheel) {
        wheel = static_cast<Wheel*>(tb);
        other = a;
    }
    if (!wheel) return;
    ContactAction* action = actionOf(PhysicsTag::of(other));
    if (action && action->type == ContactAction::TYPE_TRAIL) wheel->isOnGround = false;
}
