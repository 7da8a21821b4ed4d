#pragma once
#include "game/level/pickups/Pickup.h"

// A pickup worth bonus time.
class ScorePickup : public Pickup {};
