#pragma once
#include "game/level/pickups/Pickup.h"

// The pickup that offers the hidden course; worth no bonus.
class PortalPickup : public Pickup {};
