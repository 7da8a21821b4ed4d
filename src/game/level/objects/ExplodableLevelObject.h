#pragma once
#include "game/level/objects/LevelObject.h"
#include "game/level/objects/ObstacleTag.h"

// A course object whose touch by the vehicle raises "explode".
class ExplodableLevelObject : public LevelObject {
public:
    ~ExplodableLevelObject() override;
    void onContactAction(ContactAction* action) override;
    // Whether the next touch triggers.
    bool isArmed() const { return _tag.armedOn(body); }

protected:
    ObstacleTag _tag;
};
