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

// The side of the contact whose body carries a tag of this kind (A tested first), with the
// other side's body; null when neither does.
template <class T>
T* sideOf(b2Contact* contact, PhysicsTag::Kind kind, b2Body** other) {
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    PhysicsTag* ta = PhysicsTag::of(a);
    PhysicsTag* tb = PhysicsTag::of(b);
    if (ta && ta->tagKind() == kind) {
        *other = b;
        return static_cast<T*>(ta);
    }
    if (tb && tb->tagKind() == kind) {
        *other = a;
        return static_cast<T*>(tb);
    }
    return nullptr;
}

} // namespace

void ContactHandler::BeginContact(b2Contact* contact) {
    b2Body* other = nullptr;
    if (Wheel* wheel = sideOf<Wheel>(contact, PhysicsTag::Kind::Wheel, &other)) {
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
    Vehicle* vehicle = sideOf<Vehicle>(contact, PhysicsTag::Kind::Vehicle, &other);
    if (!vehicle) return;
    vehicle->onChassiContact();
    trigger(other, actionOf(PhysicsTag::of(other)));
}

void ContactHandler::EndContact(b2Contact* contact) {
    b2Body* other = nullptr;
    Wheel* wheel = sideOf<Wheel>(contact, PhysicsTag::Kind::Wheel, &other);
    if (!wheel) return;
    ContactAction* action = actionOf(PhysicsTag::of(other));
    if (action && action->type == ContactAction::TYPE_TRAIL) wheel->isOnGround = false;
}
