#pragma once
#include <memory>
#include <string>

#include "game/level/PhysicsTag.h"

class LevelObject;

// The contact tag a body carries as its user data: what a touch by the vehicle does.
class ContactAction : public PhysicsTag {
public:
    static inline const std::string TYPE_EXPLOSION = "explosion";
    static inline const std::string TYPE_TRAIL = "trail";
    static inline const std::string TYPE_DEATH = "death";
    static inline const std::string TYPE_PORTAL = "portal";

    ContactAction(std::string type, bool oneTimeUse = false, LevelObject* levelObject = nullptr)
        : PhysicsTag(Kind::ContactAction), type(std::move(type)), oneTimeUse(oneTimeUse), levelObject(levelObject) {}

    std::string type;
    bool oneTimeUse;
    LevelObject* levelObject; // the owner, whose onContactAction is called; none for the ground
};
