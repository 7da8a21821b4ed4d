/*
 * Steps a Game and its HUD through each frame and shuts both down once. A step or hook may call
 * kill() midway, so _killed is tested again before the HUD is used further.
 */
#include "game/RunSession.h"

#include "game/Game.h"
#include "game/IGameHud.h"

RunSession::RunSession(IGameHud* hud, RunServices services) : _hud(hud) {
    _game = std::make_unique<Game>(_hud, std::move(services));
    _hud->setGame(_game.get());
}

RunSession::~RunSession() { kill(); }

void RunSession::kill() {
    if (_killed) return;
    // Set first so that a nested kill() returns at once. The refill is cancelled before the Game
    // dies because its delayed call holds a pointer to it.
    _killed = true;
    _hud->cancelRefill();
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
    if (_game->isInteractive()) _hud->burnOil(*_game);
    if (beforeKeys) beforeKeys();
    if (!_killed) _hud->readKeys();
}

void RunSession::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    if (_killed) return;
    _game->onLevelObjectEvent(object, type);
    if (!_killed) _hud->onLevelObjectEvent(object, type);
}

void RunSession::onLevelComplete(const LevelResult& result) {
    if (!_killed) _hud->onLevelComplete(result);
}
