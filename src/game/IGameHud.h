#pragma once
#include <string>

#include "BrovikListener.h"

class Game;

// What a run needs from its in-game HUD. The HUD proper implements it; headless runs use a
// plain stand-in. The run's session (RunSession) hands each level event first to the Game,
// then to the HUD, and steps the HUD in every unpaused frame after the Game: update, the
// gauge and the oil burn while the vehicle drives (burnOil), then readKeys.
class IGameHud : public BrovikListener {
public:
    // Frames an empty tank stops the run before it goes on with a full one.
    static constexpr int REFILL_DELAY = 5;

    ~IGameHud() override;

    // The HUD burns the oil while the vehicle drives (every interactive frame, after its own
    // step): the gauge takes the speed, the tank loses the motor's share, and an empty tank
    // stops the run for a refill. Written once here so that every HUD burns alike.
    void burnOil(Game& game);
    // Drops a refill still waiting to resume the run (the run is ending).
    void cancelRefill();

    virtual void setGame(Game* game) = 0;
    // The HUD's own step of an unpaused frame: clock, countdown, messages. tick is the frame
    // updater's count, not the game tick.
    virtual void update(double elapsedMs, int tick) = 0;
    // The gauge while the vehicle drives: its speed, and the oil in whole litres.
    virtual void updateSpeed(double speed) = 0;
    virtual void updateOil(int litres, int max) = 0;
    // The keyboard, the last step of every unpaused frame: sets the key flags from the keys
    // held, for the vehicle's next tick.
    virtual void readKeys() = 0;
    // A popup of the HUD (pause, portal) keeps the run paused: nothing else may resume it.
    virtual bool holdsPause() const = 0;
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

private:
    char refillOwner_ = 0; // names the refill's delayed call
};
