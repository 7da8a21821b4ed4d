#pragma once
#include <string>
#include <vector>

#include "game/IGameHud.h"

// The HUD of a run without a screen: holds the four key flags that a script sets and notes
// what the real HUD would have shown.
class HeadlessHud : public IGameHud {
public:
    void setGame(Game* game) override { _game = game; }
    void showCountDown(bool show) override { countDownShown = show; }
    void updateLevelTime() override {}
    void showStuck() override { ++stuckShown; }
    void showStuckSlowMsg() override { ++stuckSlowShown; }
    void hideStuckMsg() override { ++stuckHidden; }
    void showCourseBroken(const std::string& message) override { brokenMessage = message; }
    void kill() override { _game = nullptr; }
    void onLevelObjectEvent(LevelObject*, const std::string&) override {}
    void onLevelComplete(const LevelResult&) override { ++completions; }

    bool keyUp() const override { return up; }
    bool keyDown() const override { return down; }
    bool keyLeft() const override { return left; }
    bool keyRight() const override { return right; }

    bool up = false, down = false, left = false, right = false;
    bool countDownShown = false;
    int stuckShown = 0, stuckSlowShown = 0, stuckHidden = 0, completions = 0;
    std::string brokenMessage;

private:
    Game* _game = nullptr;
};
