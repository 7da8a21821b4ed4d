#pragma once
#include "game/level/objects/Fuse.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/objects/ObstacleTag.h"

class RunRandom;

// A loose tyre: a second or two after the vehicle touches it, it vanishes until the next
// reset. It raises no event.
class TireObstacle : public LevelObject {
public:
    explicit TireObstacle(RunRandom& random) : _random(random), _fuse(*this, _tag, random, 60, 30) {}
    ~TireObstacle() override;

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void reset(CheckPoint* checkpoint) override;
    void update(double dt, int tick) override;
    void onContactAction(ContactAction* action) override;

    int ticksUntilGone() const { return _fuse.ticksLeft(); }
    bool isGone() const { return _fuse.isGone(); }
    bool isArmed() const { return _tag.armedOn(body); }

private:
    RunRandom& _random;
    ObstacleTag _tag;
    Fuse _fuse;
};
