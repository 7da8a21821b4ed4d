#pragma once
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "game/level/ContactAction.h"

class LevelObject;

// The one-time contact tag an obstacle puts on its body each time it is armed. The tag lives
// here, not in the body, so the body never points at a freed tag.
class ObstacleTag {
public:
    ObstacleTag() = default;
    ObstacleTag(const ObstacleTag&) = delete;
    ObstacleTag& operator=(const ObstacleTag&) = delete;

    // A fresh one-time tag of that type on the body, in place of whatever it carried.
    void arm(b2Body* body, const std::string& type, LevelObject* owner);
    // Takes this tag off the body when it still carries it.
    void release(b2Body* body);
    // The body still carries the tag: the next touch triggers.
    bool armedOn(b2Body* body) const;

private:
    std::unique_ptr<ContactAction> _tag;
};
