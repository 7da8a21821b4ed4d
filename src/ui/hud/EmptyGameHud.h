#pragma once
#include <memory>
#include <string>

#include "game/IGameHud.h"
#include "platform/hud/HudSprite.h"

// The run's HUD root until the in-game HUD takes its place: draws nothing, drives with the
// keyboard's arrow keys, and puts a broken course's report on the screen with a way out.
class EmptyGameHud : public plat::HudSprite, public IGameHud {
public:
    void setGame(Game* game) override { _game = game; }
    void showCountDown(bool) override {}
    void updateLevelTime() override {}
    void showStuck() override {}
    void showStuckSlowMsg() override {}
    void hideStuckMsg() override {}
    void showCourseBroken(const std::string& message) override;
    void kill() override { _game = nullptr; }
    void onLevelObjectEvent(LevelObject*, const std::string&) override {}
    void onLevelComplete(const LevelResult&) override {}

    bool keyUp() const override;
    bool keyDown() const override;
    bool keyLeft() const override;
    bool keyRight() const override;

private:
    Game* _game = nullptr;
};
