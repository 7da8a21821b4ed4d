/*
 * Fixes the booth's look: no colour variants, a jittered facing, and a body 42 wide, or 140 when
 * turned.
 */
#pragma once
#include "game/level/objects/SmashableObstacle.h"

// A telephone booth (city courses).
class TelephoneBoothObstacle : public SmashableObstacle {
public:
    explicit TelephoneBoothObstacle(RunRandom& random)
        : SmashableObstacle({"telephonebooth", "telephonebooth_smashed", 0.6, 42, 140, 18, true, false}, random) {}
};
