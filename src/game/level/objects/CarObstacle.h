#pragma once
#include "game/level/objects/SmashableObstacle.h"

// A parked car, red or blue.
class CarObstacle : public SmashableObstacle {
public:
    explicit CarObstacle(RunRandom& random)
        : SmashableObstacle({"car", "car_smashed", 0.5, 40, 160, 13.5, true, true}, random) {}
};
