#pragma once
#include "game/level/objects/LevelObject.h"

class RunRandom;

// A log or pipe that rolls freely; the wider it is, the lighter per area.
class MovingRoller : public LevelObject {
public:
    // Wide rollers would get no mass at all; they stay at least this dense.
    static constexpr double MIN_DENSITY = 0.1;

    explicit MovingRoller(RunRandom& random) : _random(random) {}
    static double densityFor(double diameter);

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;

private:
    RunRandom& _random;
};
