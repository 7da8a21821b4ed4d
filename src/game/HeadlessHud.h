#pragma once
#include <string>
#include <vector>

#include "game/IGameHud.h"

// The HUD of a run without a screen: a keyboard of four keys that a script or a driver holds
// (up, down, left, right), read into the key flags where the HUD proper reads its keys, and
// notes of what the real HUD would have shown.
class HeadlessHud : public IGameHud {
public:
    void setGame(Game* game) override { _game = game; }
    void update(double, int) override {}
    void updateSpeed(double) override {}
    void updateOil(int litres, int) override { oilShown = litres; }
    void readKeys() override {
        _up = up;
        _down = down;
        _left = left;
        _right = right;
    }
    bool holdsPause() const override { return false; }
    void showCountDown(bool show) override { countDownShown = show; }
    void updateLevelTime() override {}
    void showStuck() override { ++stuckShown; }
    void showStuckSlowMsg() override { ++stuckSlowShown; }
    void hideStuckMsg() override { ++stuckHidden; }
    void showCourseBroken(const std::string& message) override { brokenMessage = message; }
    void kill() override { _game = nullptr; }
    void onLevelObjectEvent(LevelObject*, const std::string&) override {}
    void onLevelComplete(const LevelResult&) override { ++completions; }

    bool keyUp() const override { return _up; }
    bool keyDown() const override { return _down; }
    bool keyLeft() const override { return _left; }
    bool keyRight() const override { return _right; }

    // The keys held.
    bool up = false, down = false, left = false, right = false;
    bool countDownShown = false;
    int oilShown = -1;
    int stuckShown = 0, stuckSlowShown = 0, stuckHidden = 0, completions = 0;
    std::string brokenMessage;

private:
    Game* _game = nullptr;
    bool _up = false, _down = false, _left = false, _right = false; // as last read
};
