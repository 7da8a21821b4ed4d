#pragma once
#include <memory>
#include <string>

#include "game/GraphicsComponents.h"
#include "game/RunRandom.h"
#include "game/RunServices.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Vec3.h"

class AwardsHandler;
class ChaseCamera;
class FXManager;
class GhostVehicleRecorder;
class IGameHud;
class Level;
class LevelData;
class LevelObject;
class LevelResult;
class OBJLoader;
namespace plat::render3d {
class SceneRenderer;
}

// One run of one course, from the readiness polls to the completion broadcast: the 3D scene
// as data, the start sequence with its countdown, one game tick per unpaused frame, the
// stopwatch and the reactions to level events.
class Game {
public:
    static constexpr int STOPWATCH_TIME_PER_FRAME = 21;

    Game(IGameHud* hud, RunServices services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool isInteractive() const { return _isInteractive; }
    void setInteractive(bool v);
    GraphicsComponents& getGraphicsComponents() { return _graphicsComponents; }
    const std::shared_ptr<LevelData>& getLevelData() const { return _levelData; }
    FXManager* getFxManager() const { return _fxManager.get(); }
    Level* getLevel() const { return _level.get(); }
    ChaseCamera* getCamera() const { return _camera.get(); }
    int getTimeUntilStart() const { return _timeUntilStart; }
    const std::shared_ptr<LevelResult>& levelResult() const { return _levelResult; }
    IGameHud* hud() const { return _hud; }
    bool paused() const { return _paused; }
    void setPaused(bool p);
    // Frames a second from the countdown on; the menus run at 30.
    static constexpr int RUN_FRAME_RATE = 48;

    void update(double dt, int tick);
    // The HUD's reset button.
    void resetCheckPoint();
    void onLevelObjectEvent(LevelObject* obj, const std::string& type);
    void kill();

    int getGameTick() const { return _gameTick; }
    bool isCreated() const { return _created; }
    bool hasStarted() const { return _created && _timeUntilStart <= 0; }
    // From "reached_goal" on: stopwatch stopped, no control, nothing hands control back.
    bool isFinished() const { return _finished; }
    bool isLevelComplete() const { return _levelComplete; }
    bool isBroken() const { return !_brokenReason.empty(); }
    const std::string& brokenReason() const { return _brokenReason; }
    bool resetPending() const { return _justReset; }
    RunRandom& random() { return _random; }
    plat::Scheduler* scheduler() const { return _services.scheduler; }
    plat::UrlService* urlService() const { return _services.urls; }
    const std::shared_ptr<plat::scene::Scene>& scene() const { return _scene; }
    // The 3D view drawing the scene into the stage frame; null for a run without a stage.
    const std::shared_ptr<plat::render3d::SceneRenderer>& view() const { return _view; }
    const plat::scene::DirectionalLight& sunLight() const { return _sunLight; }
    const std::shared_ptr<plat::scene::Mesh>& ghost() const { return _ghost; }
    GhostVehicleRecorder& ghostRecorder() { return *_ghostRecorder; }
    AwardsHandler* awards() const { return _awardsHandler.get(); }

private:
    void checkIfReady();
    void onInitComplete();
    void startDo();
    void reportBroken(const std::string& reason);
    void makeView();
    void makeGhost();

    RunServices _services;
    std::unique_ptr<ChaseCamera> _camera;
    std::shared_ptr<plat::render3d::SceneRenderer> _view;
    std::shared_ptr<plat::scene::Scene> _scene;
    plat::scene::DirectionalLight _sunLight;
    std::unique_ptr<Level> _level;
    std::shared_ptr<LevelData> _levelData;
    std::unique_ptr<FXManager> _fxManager;
    std::shared_ptr<LevelResult> _levelResult;
    GraphicsComponents _graphicsComponents;
    std::shared_ptr<GhostVehicleRecorder> _ghostRecorder;
    std::shared_ptr<plat::scene::Mesh> _ghost;
    std::unique_ptr<OBJLoader> _ghostLoader;
    plat::Connection _ghostParsed, _ghostFailed;
    bool _isInteractive = false;
    bool _paused = true;
    int _gameTick = 0;
    int _timeUntilStart = 0;
    std::unique_ptr<AwardsHandler> _awardsHandler;
    bool _levelComplete = false;
    IGameHud* _hud;
    bool _justReset = false;
    bool _created = false;
    bool _finished = false;
    bool _killed = false;
    std::string _brokenReason;
    RunRandom _random;
    std::unique_ptr<plat::TaskGroup> _tasks;
};
