#include "game/RunSession.h"

#include <cmath>

#include "Persistent.h"
#include "game/Game.h"
#include "game/IGameHud.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/Updater.h"

RunSession::RunSession(IGameHud* hud, RunServices services) : _hud(hud) {
    _game = std::make_unique<Game>(_hud, std::move(services));
    _hud->setGame(_game.get());
}

RunSession::~RunSession() { kill(); }

void RunSession::kill() {
    if (_killed) return;
    _killed = true;
    Updater::getInstance().removeDelayedCalls(this);
    _game->kill();
    _hud->kill();
}

int RunSession::nextTick() const {
    if (!_game->isCreated()) return -1;
    if (_game->hasStarted()) return _game->getGameTick();
    // The frame that gives the start signal is already tick 0.
    return _game->getTimeUntilStart() <= Game::STOPWATCH_TIME_PER_FRAME ? 0 : -1;
}

void RunSession::update(double dt, int tick) {
    if (_killed) return;
    _game->update(dt, tick);
    if (afterGame) afterGame();
    // The HUD's part of the frame: nothing at all while the run is paused.
    if (_killed || _game->paused()) return;
    _hud->update(dt, tick);
    if (_killed) return;
    if (_game->isInteractive()) burnOil();
    if (beforeKeys) beforeKeys();
    if (!_killed) _hud->readKeys();
}

void RunSession::burnOil() {
    const Level* level = _game->getLevel();
    const Vehicle* vehicle = level ? level->getVehicle() : nullptr;
    if (vehicle) _hud->updateSpeed(vehicle->speed());
    if (!Persistent::isOpen()) return;
    const double burn = vehicle ? std::abs(vehicle->motorSpeedPct()) / 50 : 0;
    Persistent::setGas(Persistent::getGas() - burn);
    const int max = static_cast<int>(Persistent::MAX_GAS);
    if (Persistent::getGas() > 0) {
        _hud->updateOil(static_cast<int>(std::trunc(Persistent::getGas())), max);
        return;
    }
    // The empty tank never ends a run: a short stop, a full tank, and on it goes.
    _game->setPaused(true);
    Persistent::setGas(Persistent::MAX_GAS);
    Persistent::saveGas();
    _hud->updateOil(max, max);
    Updater::getInstance().delayedCall([this] {
        // A pause or portal popup that came meanwhile keeps the run paused.
        if (_killed || _hud->holdsPause()) return;
        _game->setPaused(false);
    }, REFILL_DELAY, this);
}

void RunSession::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    if (_killed) return;
    _game->onLevelObjectEvent(object, type);
    if (!_killed) _hud->onLevelObjectEvent(object, type);
}

void RunSession::onLevelComplete(const LevelResult& result) {
    if (!_killed) _hud->onLevelComplete(result);
}
