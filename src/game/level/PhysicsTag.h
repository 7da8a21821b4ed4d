#pragma once
#include <cstdint>

#include <box2d/box2d.h>

// Base of everything a physics body carries as its user data: a contact tag, a wheel record
// or the vehicle. The kind is fixed at construction, so reading the user data back needs no
// guessing.
class PhysicsTag {
public:
    enum class Kind { ContactAction, Wheel, Vehicle };

    explicit PhysicsTag(Kind kind) : tagKind_(kind) {}
    virtual ~PhysicsTag() = default;
    PhysicsTag(const PhysicsTag&) = delete;
    PhysicsTag& operator=(const PhysicsTag&) = delete;

    Kind tagKind() const { return tagKind_; }

    static PhysicsTag* of(b2Body* body) {
        return body ? reinterpret_cast<PhysicsTag*>(body->GetUserData().pointer) : nullptr;
    }
    static void attach(b2Body* body, PhysicsTag* tag) {
        if (body) body->GetUserData().pointer = reinterpret_cast<uintptr_t>(tag);
    }

private:
    Kind tagKind_;
};
