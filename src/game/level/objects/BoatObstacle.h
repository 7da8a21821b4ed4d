/*
 * Hands SmashableObstacle a fixed group of boat settings and the random source, adding no
 * behaviour.
 */
#pragma once
#include "game/level/objects/SmashableObstacle.h"

// A beached boat (tropical courses).
class BoatObstacle : public SmashableObstacle {
public:
    explicit BoatObstacle(RunRandom& random)
        : SmashableObstacle({"boat", "boat_smashed", 0.5, 40, 160, 13.5, true, false}, random) {}
};
