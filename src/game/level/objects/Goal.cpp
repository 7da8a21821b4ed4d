/*
 * Raises "reached_goal" once the vehicle is strictly past, then kills the goal, which blocks
 * repeats.
 */
#include "game/level/objects/Goal.h"

#include "BrovikEventDispatcher.h"
#include "game/level/vehicle/Vehicle.h"

void Goal::testAgainstVehicle(const Vehicle& vehicle) {
    if (readyToBeRemoved || !(vehicle.pos.x > pos.x)) return;
    BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_REACHED_GOAL);
    kill();
}
