#pragma once
#include <cstddef>

#include "GameProcess.h"
#include "game/DriveInputs.h"
#include "game/RunSession.h"
#include "ui/hud/GameHud.h"
#include "util/misc/Key.h"

// Plays a driving script into the game as a player gives it, between frames: a key line of
// tick t is pressed (or let go) before the frame that runs tick t - 1, in the countdown for
// tick 0, so the HUD reads it at the end of that frame and the vehicle drives with it from
// tick t; the reset button of a reset line is tapped before the frame that runs its tick.
// That is how the headless driver plays the same script.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(DriveInputs inputs) : _inputs(std::move(inputs)) {}

    // Before every frame of the run.
    void beforeFrame(GameProcess& game, const RunSession& session, GameHud& hud) {
        const int tick = session.nextTick(); // the tick the coming frame runs; -1 before the start
        const auto& cmds = _inputs.commands();
        for (; _nextReset < cmds.size() && cmds[_nextReset].tick <= tick; ++_nextReset)
            if (cmds[_nextReset].action == DriveInputs::Action::Reset) game.tapOn(hud.resetBtn());
        for (; _nextKey < cmds.size() && cmds[_nextKey].tick <= tick + 1; ++_nextKey) {
            const DriveInputs::Command& c = cmds[_nextKey];
            if (c.action == DriveInputs::Action::Reset) continue;
            game.key(code(c.action), c.on);
        }
    }
    // Lets go of every key.
    static void releaseAll(GameProcess& game) {
        for (auto a : {DriveInputs::Action::Up, DriveInputs::Action::Down, DriveInputs::Action::Left, DriveInputs::Action::Right})
            game.key(code(a), false);
    }

private:
    static int code(DriveInputs::Action a) {
        return a == DriveInputs::Action::Up     ? Key::UP
               : a == DriveInputs::Action::Down ? Key::DOWN
               : a == DriveInputs::Action::Left ? Key::LEFT
                                                : Key::RIGHT;
    }

    DriveInputs _inputs;
    size_t _nextKey = 0, _nextReset = 0;
};
