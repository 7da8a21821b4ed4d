#pragma once
#include <memory>
#include <string>

#include "BrovikListener.h"
#include "game/ShadowFallback.h"
#include "platform/display/Sprite.h"
#include "platform/hud/HudSprite.h"
#include "util/misc/IUpdateable3.h"

class Game;
class IGameHud;
class RunSession;
namespace plat {
class HudLayer;
class StageFrame;
} // namespace plat

// The panel of the state "game": one run of the selected course. On the stage it puts the
// run's 3D view and the HUD layer on the stage frame's one GPU context (3D view, then HUD, then
// the classic list with the loading overlay and popups on top), listens on the level event bus
// and the frame updater, and hands both to the run's session, which plays the run as every
// host does. Leaving the stage ends the run and frees all of it: its GPU layers, 3D view,
// physics world and caches.
class GameController : public plat::Sprite, public BrovikListener, public IUpdateable3 {
public:
    // Shows the opaque loading overlay at 0 %.
    GameController();
    ~GameController() override;

    // The running run's HUD, while a run panel is on the stage.
    static IGameHud* gameHud() { return _gameHud; }

    void onLevelObjectEvent(LevelObject* object, const std::string& type) override;
    void onLevelComplete(const LevelResult& result) override;
    void update(double dt, int tick) override;

    Game* game() const;
    RunSession* session() const { return _session.get(); }
    IGameHud* hud() const { return _hud; }
    const std::shared_ptr<plat::HudLayer>& hudLayer() const { return _hudLayer; }

private:
    // The root of the HUD layer: the in-game HUD.
    static plat::HudSpritePtr createHudRoot();
    void start();
    void teardown();
    // Steps the run's shadows down when the machine cannot keep its frame rate with them.
    void watchFrameCost();
    void applyShadows(ShadowFallback::Level level);

    static inline IGameHud* _gameHud = nullptr;
    plat::StageFrame* _frame = nullptr;
    std::shared_ptr<plat::HudLayer> _hudLayer;
    IGameHud* _hud = nullptr;
    std::unique_ptr<RunSession> _session;
    std::unique_ptr<ShadowFallback> _shadowFallback; // none in headless runs: they stay repeatable
    // The next run starts with the shadows this session's runs came down to.
    static inline ShadowFallback::Level _sessionShadows = ShadowFallback::Level::Soft;
    bool _started = false;
    long _framesDrawnSeen = -1; // the stage's drawn frames at the last frame-cost check
};
