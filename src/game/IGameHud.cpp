#include "game/IGameHud.h"

#include <cmath>

#include "Persistent.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/Updater.h"

IGameHud::~IGameHud() { cancelRefill(); }

void IGameHud::cancelRefill() { Updater::getInstance().removeDelayedCalls(&refillOwner_); }

void IGameHud::burnOil(Game& game) {
    const Level* level = game.getLevel();
    const Vehicle* vehicle = level ? level->getVehicle() : nullptr;
    if (vehicle) updateSpeed(vehicle->speed());
    if (!Persistent::isOpen()) return;
    const double burn = vehicle ? std::abs(vehicle->motorSpeedPct()) / 50 : 0;
    Persistent::setGas(Persistent::getGas() - burn);
    const int max = static_cast<int>(Persistent::MAX_GAS);
    if (Persistent::getGas() > 0) {
        updateOil(static_cast<int>(std::trunc(Persistent::getGas())), max);
        return;
    }
    // The empty tank never ends a run: a short stop, a full tank, and on it goes.
    game.setPaused(true);
    Persistent::setGas(Persistent::MAX_GAS);
    Persistent::saveGas();
    updateOil(max, max);
    Game* g = &game;
    Updater::getInstance().delayedCall([this, g] {
        // A pause or portal popup that came meanwhile keeps the run paused.
        if (holdsPause()) return;
        g->setPaused(false);
    }, REFILL_DELAY, &refillOwner_);
}
