#pragma once
#include "game/level/objects/LevelObject.h"

class Vehicle;

// The finish line: fires once when the vehicle's x passes its own.
class Goal : public LevelObject {
public:
    void reset(CheckPoint*) override {}
    void update(double, int) override {}
    void testAgainstVehicle(const Vehicle& vehicle);
};
