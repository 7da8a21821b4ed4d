#pragma once
#include <string>

#include "BrovikListener.h"

class Game;

// What a run needs from its in-game HUD. The HUD proper implements it; headless runs use a
// plain stand-in. The run panel hands each level event first to the Game, then to the HUD.
class IGameHud : public BrovikListener {
public:
    virtual void setGame(Game* game) = 0;
    virtual void showCountDown(bool show) = 0;
    virtual void updateLevelTime() = 0;
    virtual void showStuck() = 0;
    virtual void showStuckSlowMsg() = 0;
    virtual void hideStuckMsg() = 0;
    // The course cannot be built; message says why. The player must be able to leave.
    virtual void showCourseBroken(const std::string& message) = 0;
    virtual void kill() = 0;

    // The four driving flags, read by the vehicle in every interactive tick.
    virtual bool keyUp() const = 0;
    virtual bool keyDown() const = 0;
    virtual bool keyLeft() const = 0;
    virtual bool keyRight() const = 0;
};
