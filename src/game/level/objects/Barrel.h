#pragma once
#include "game/level/objects/ExplodableLevelObject.h"
#include "game/level/objects/Fuse.h"

class RunRandom;

// A barrel, standing or lying: a touch lights a short fuse, and when it has burnt down the
// barrel explodes (an effect, no bonus) and is gone until the next reset.
class Barrel : public ExplodableLevelObject {
public:
    explicit Barrel(RunRandom& random) : _random(random), _fuse(*this, _tag, random, 9, 6) {}

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void reset(CheckPoint* checkpoint) override;
    void update(double dt, int tick) override;
    void onContactAction(ContactAction* action) override;

    bool isLying() const { return _lying; }
    int ticksUntilExplode() const { return _fuse.ticksLeft(); }
    bool isGone() const { return _fuse.isGone(); }

private:
    RunRandom& _random;
    Fuse _fuse;
    bool _lying = false;
};
