#pragma once
#include "game/level/objects/SmashableObstacle.h"

// A parked snow groomer (arctic courses).
class SnowGroomerObstacle : public SmashableObstacle {
public:
    explicit SnowGroomerObstacle(RunRandom& random)
        : SmashableObstacle({"snowgroomer", "snowgroomer_smashed", 0.5, 90, 300, 27.5, false, false}, random) {}
};
