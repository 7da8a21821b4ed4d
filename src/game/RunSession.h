#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/RunServices.h"

class Game;
class IGameHud;
class LevelObject;
class LevelResult;

// One run of the selected course as every host plays it: the game's run panel and the
// headless driver (torvex-drive, the autopilot, the ghost recorder, the course replays). It
// makes the Game with the host's HUD and services and writes the order of a frame once:
//   the Game's update (the vehicle takes the key flags the HUD read in the last frame);
//   then, unless the run is paused: the HUD's own step (clock, countdown, messages), the HUD's
//   oil burn while the vehicle drives, and the keyboard, which sets the flags for the next tick.
// Level events go to the Game first, then to the HUD; the completion to the HUD. Drawing and
// input devices stay with the host, which registers on the bus and the frame updater and
// hands their calls on: it registers on the bus before it makes the session, so the bus
// order is saved progress, the host, then the run's awards (the Game registers them).
class RunSession {
public:
    // The HUD must outlive the session or be killed with it (kill()).
    RunSession(IGameHud* hud, RunServices services);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // One frame, called by the host's updater listener.
    void update(double dt, int tick);
    void onLevelObjectEvent(LevelObject* object, const std::string& type);
    void onLevelComplete(const LevelResult& result);
    // Ends the run: the Game, then the HUD, are killed; the session touches neither again.
    void kill();

    Game& game() const { return *_game; }
    IGameHud& hud() const { return *_hud; }
    // The game tick that the next unpaused frame runs, or -1 while that frame still belongs to
    // the loading or the countdown. The reset button pressed before a frame acts before that
    // frame's tick; the keys the HUD reads at the end of a frame drive the vehicle in the tick
    // this names right after the Game's update (at the keyboard).
    int nextTick() const;

    // Called at the keyboard, before the HUD reads it (a headless driver presses its keys here).
    std::function<void()> beforeKeys;
    // Called right after the Game's update, paused or not (the host's own per-frame work).
    std::function<void()> afterGame;

private:
    IGameHud* _hud;
    std::unique_ptr<Game> _game;
    bool _killed = false;
};
