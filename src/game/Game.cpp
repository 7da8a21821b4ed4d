/*
 * Runs one course from construction to teardown. The constructor builds the scene, view, effects
 * and level, then checkIfReady polls the level until its progress reaches 1. After an optional
 * ghost model, onInitComplete starts the level, and the countdown inside update leads to startDo.
 * From then on update drives the ghost and the stopwatch as well as the level, while
 * onLevelObjectEvent turns level events into bonuses, resets or the finish. Deferred steps run
 * through _tasks or the Updater and check _killed first, because kill may come between any two of
 * them.
 */
#include "game/Game.h"

#include <cmath>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "Persistent.h"
#include "dataDef/GeometryLibrary.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/OBJLoader.h"
#include "game/AwardsHandler.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/GameSounds.h"
#include "game/GhostVehicleRecorder.h"
#include "game/IGameHud.h"
#include "game/MaterialLibrary.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "game/level/Level.h"
#include "game/level/objects/BreakableWall.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/pickups/ScorePickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "game/level/vehicle/VehicleMeshBuilder.h"
#include "platform/core/FreeMemory.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/render3d/View3DSlot.h"
#include "platform/stage/StageFrame.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"
#include "util/misc/NumberConversion.h"

namespace {
// Loading is polled on the run's timers (milliseconds); the steps after it are counted in
// passes of the frame updater.
constexpr double FIRST_PROGRESS_CHECK_MS = 50;
constexpr double PROGRESS_CHECK_MS = 300;
constexpr int COUNTDOWN_DELAY_FRAMES = 50;
constexpr int RESET_DELAY_FRAMES = 30;
constexpr int RESULT_DELAY_FRAMES = 90;
} // namespace

// The seed is read from the member because the parameter has already been moved from. This relies
// on _services being declared before _random in the class.
Game::Game(IGameHud* hud, RunServices services) : _services(std::move(services)), _hud(hud), _random(_services.seed) {
    if (_services.scheduler) _tasks = std::make_unique<plat::TaskGroup>(*_services.scheduler);
    _levelData = LevelData::selectedLevel;
    _levelResult = std::make_shared<LevelResult>(_levelData);
    if (_levelData) _levelResult->id = _levelData->id;
    _ghostRecorder = std::make_shared<GhostVehicleRecorder>();
    _awardsHandler = std::make_unique<AwardsHandler>();

    if (_levelData) {
        // A stored ghost wins over the bundled recording. With neither, the recorder's data stays
        // null and checkIfReady skips makeGhost.
        LevelData::Recording ghost;
        if (Persistent::isOpen()) ghost = Persistent::getGhostDataForLevel(_levelData->id);
        if (!ghost) ghost = LevelData::getBundledRecording(_levelData->id);
        _ghostRecorder->setData(ghost);
    }

    _camera = std::make_unique<ChaseCamera>();
    _scene = std::make_shared<plat::scene::Scene>();
    _camera->camera()->farPlane = _levelData ? _levelData->farClip : LevelData::DEFAULT_FAR_CLIP;
    _camera->camera()->nearPlane = 50;
    // The sun lights nothing: it only casts the soft shadows, with a quarter of the usual bias.
    _sunLight = {{-0.5, -1, 0.5}, 0xFFFDC5, 1, true, 0.25};
    _scene->shadowLight = _sunLight;
    // Always there: faces missing from the asset store show its "err" picture, as every
    // missing picture does (the view takes the faces from the store).
    if (_levelData) _scene->skyBox = _levelData->skyboxID;

    _graphicsComponents.setScene(_scene);
    _graphicsComponents.camera = _camera.get();
    _graphicsComponents.skyBoxTexture = _levelData ? _levelData->skyboxID : "";
    // The fog distance follows the far plane at 70 percent: a far plane of 10000 gives 7000, short
    // of where geometry is clipped.
    _graphicsComponents.fog = {true, 25, _camera->camera()->farPlane * 0.7, _levelData ? _levelData->fogColor : 0u};
    _scene->fog = _graphicsComponents.fog;
    _graphicsComponents.shadowMap = true;
    _scene->lights = _graphicsComponents.lightPicker;

    makeView();
    _graphicsComponents.view = _view;
    _fxManager = std::make_unique<FXManager>(&_graphicsComponents, _levelData ? _levelData->environment : "");
    _fxManager->makeParticles();

    if (!_levelData) {
        reportBroken("no course is selected");
        return;
    }
    // The level receives this run and can reach the scene, view and effects through it, so those
    // are made first.
    _level = std::make_unique<Level>(this);
    if (_tasks) _tasks->setTimeout(FIRST_PROGRESS_CHECK_MS, [this] { checkIfReady(); });
    else reportBroken("the run has no scheduler");
}

Game::~Game() { kill(); }

void Game::reportBroken(const std::string& reason) {
    // Only the first reason is kept and shown. isBroken tests the text for emptiness, so a reason
    // must not be empty.
    if (isBroken()) return;
    _brokenReason = reason;
    Debug::print("Game.reportBroken() - the course cannot be played: " + reason, "FF3333");
    if (_services.hideLoading) _services.hideLoading();
    if (_hud) _hud->showCourseBroken(reason);
}

void Game::makeView() {
    if (!_services.stage) return;
    auto view = std::make_shared<plat::render3d::SceneRenderer>();
    std::string error;
    if (!view->init(&error)) {
        // The run still plays; it is just not drawn.
        Debug::print("Game.makeView() - no 3D view: " + error, "FF3333");
        return;
    }
    view->setTextureSource([](const std::string& name) { return AssetsZipDispenser::get3DTexture(name); });
    // The vehicle's shine is drawn by its mesh builder, not taken from the asset zip. The view
    // lives no longer than this run (kill() drops it), so it may ask the run's level.
    view->setCubeSource([this](const std::string& name) {
        // While the level, its vehicle or the builder is still missing, the shine cube's name
        // falls through to the asset zip like any other.
        if (name == VehicleMeshBuilder::SHINE_CUBE && _level)
            if (Vehicle* vehicle = _level->getVehicle())
                if (VehicleMeshBuilder* builder = vehicle->meshBuilder()) return builder->getShineFaces();
        return AssetsZipDispenser::getCubeTexture(name).faces;
    });
    // The store's cubes never change: the view asks for each once and keeps only its texture.
    view->setFixedCubes([](const std::string& name) { return name != VehicleMeshBuilder::SHINE_CUBE; });
    _view = std::move(view);
}

// Hands over to onInitComplete at once when there is no model text, otherwise from the loader's
// signals.
void Game::makeGhost() {
    auto mat = std::make_shared<plat::scene::Material>();
    mat->name = "ghost";
    mat->color = 0x000000;
    mat->alpha = 0.3;
    _ghost = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::box(10, 10, 10), mat);
    _ghost->name = "ghost_brovik";
    _ghost->position.z = -10000; // out of sight until the replay places it
    _ghost->castsShadows = false;
    _scene->addChild(_ghost);
    // The ghost's own model when the asset store has it; the cube stands in otherwise. The run
    // goes on once the loader has answered.
    auto text = DynamicGameMeshLibrary::modelText("GhostBrovik");
    if (!text) {
        Debug::print("Game.makeGhost() - no model \"GhostBrovik\": the ghost is a cube", "FF3333");
        return onInitComplete();
    }
    // The scheduler is set here: makeGhost is called only by checkIfReady, which runs only on
    // _tasks, and those exist only with a scheduler.
    _ghostLoader = std::make_unique<OBJLoader>("ghost_brovik", *_services.scheduler);
    // Whichever signal comes first drops both connections, so a model that reports several
    // geometries cannot start the run twice.
    _ghostFailed = _ghostLoader->failed.scoped([this](const std::string& why) {
        _ghostParsed.reset();
        _ghostFailed.reset();
        Debug::print("Game.makeGhost() - " + why + ": the ghost is a cube", "FF3333");
        if (!_killed) onInitComplete();
    });
    _ghostParsed = _ghostLoader->assetComplete.scoped([this](const plat::scene::GeometryPtr& geometry) {
        if (!geometry) return;
        _ghostParsed.reset();
        _ghostFailed.reset();
        _ghost->geometry = geometry;
        _ghost->setScale(0.85);
        if (!_killed) onInitComplete();
    });
    _ghostLoader->parseData(*text);
}

void Game::checkIfReady() {
    if (_killed || !_level) return;
    // A broken level ends the polling, since no new timer is set on this path.
    if (_level->isBroken()) return reportBroken(_level->getBrokenReason());
    const double p = _level->getFactoryProgress();
    if (p < 1) {
        if (_services.setLoadingProgress) _services.setLoadingProgress(p);
        // The timer fires once, so each unfinished check sets the next. At progress 0.4 the bar is
        // updated and the check repeats after 300 ms; at 1 the chain stops.
        _tasks->setTimeout(PROGRESS_CHECK_MS, [this] { checkIfReady(); });
        return;
    }
    if (_ghostRecorder->hasData()) makeGhost();
    else onInitComplete();
}

void Game::onInitComplete() {
    // A placeholder that keeps the countdown from ending before the delayed call below sets the
    // real value. With one update per updater pass, 50 passes take off only 50 * 21 = 1050.
    _timeUntilStart = 10000;
    _created = true;
    _paused = false;
    _awardsHandler->setLevel(_level.get());
    _level->start();
    setInteractive(false);
    if (Vehicle* v = _level->getVehicle()) _camera->setCamTarget(v->mesh);
    _camera->camera()->position.y += 200;
    // From here on every frame draws the course.
    if (_view && _services.stage) plat::render3d::View3DSlot::attach(*_services.stage, _view, _scene, _camera->camera());
    // The course's files and what building it took are free now, before its textures arrive.
    plat::FreeMemory::giveBack();
    Updater::getInstance().delayedCall([this] {
        if (_killed) return;
        if (_services.hideLoading) _services.hideLoading();
        if (_services.setFrameRate) _services.setFrameRate(RUN_FRAME_RATE);
        // The visible countdown: at 21 a frame, 3000 is used up on the 143rd unpaused frame (143 *
        // 21 = 3003), just under three seconds at 48 frames a second.
        _timeUntilStart = 3000;
        if (_hud) _hud->showCountDown(true);
        GameSounds::get().playMusic();
        if (_hud) _hud->updateLevelTime();
    }, COUNTDOWN_DELAY_FRAMES, this);
}

void Game::startDo() {
    _levelComplete = false;
    // Ticks counted during the countdown are thrown away, so recording and replay both count from
    // the moment control is handed over and line up with each other.
    _gameTick = 0;
    _levelResult->stopWatchActive = true;
    setInteractive(true);
    if (_hud) _hud->showCountDown(false);
}

void Game::setInteractive(bool v) {
    _isInteractive = v;
    if (_level && _level->getVehicle()) _level->getVehicle()->setInteractive(v);
}

// Unpausing during the countdown leaves the controls off; startDo turns them on when the time is
// up.
void Game::setPaused(bool p) {
    _paused = p;
    if (p)
        setInteractive(false);
    else if (_timeUntilStart <= 0)
        setInteractive(true);
}

void Game::update(double dt, int) {
    if (!_created || _killed) return;
    if (!_paused) {
        if (_timeUntilStart > 0) {
            // The countdown goes by frames, not by dt, and stands still while paused.
            _timeUntilStart -= STOPWATCH_TIME_PER_FRAME;
            if (_timeUntilStart <= 0) startDo();
        }
        // On the frame that ends the countdown startDo has just zeroed the counter, so the level
        // sees tick 0.
        const int t = _gameTick++;
        _level->update(dt, t);
        // The level's update can end the run through an event, so the killed state is checked
        // again before going on.
        if (_killed) return;
        if (_timeUntilStart <= 0) {
            Vehicle* v = _level->getVehicle();
            // Recording goes on until _levelComplete is set, which is 90 updater passes after the
            // goal, so the roll-out is recorded too. Positions are stored as whole numbers.
            if (Config::recordingEnabled && !_levelComplete && v && v->mesh)
                _ghostRecorder->record(NumberConversion::toInt(v->mesh->position.x), NumberConversion::toInt(v->mesh->position.y),
                                       NumberConversion::toInt(v->mesh->rotation.z), t);
            if (_ghost) {
                // Without a pose the ghost keeps its last place, for instance once the recording
                // has run out.
                if (auto pose = _ghostRecorder->replay(t)) {
                    _ghost->position = {pose->x, pose->y, pose->z};
                    _ghost->rotation.z = pose->rotationZ;
                }
            }
        }
        // A fixed step per unpaused frame, whatever dt was: 48 frames add 1008.
        if (_levelResult->stopWatchActive) _levelResult->stopWatchTime += STOPWATCH_TIME_PER_FRAME;
    }
    // Camera, effects and view keep moving while the run is paused. The view takes dt divided by
    // 1000, so 20 becomes 0.02.
    _camera->update();
    _fxManager->update(dt, 0);
    if (_view) _view->advance(dt / 1000.0);
}

void Game::resetCheckPoint() {
    // The reset button works in every state of a loaded run: countdown, pause, after the goal.
    // Before loading there is nothing to reset to.
    if (!_created || _killed) return;
    _levelResult->numResets += 1;
    _level->resetToLatestCheckPoint();
}

void Game::onLevelObjectEvent(LevelObject* obj, const std::string& type) {
    Debug::print("onLevelObjectEvent() eventType: " + type);
    if (_killed || !_level) return;
    Vehicle* vehicle = _level->getVehicle();
    // Credits the result and, if there is one, the vehicle with the same amount, so the two must
    // not be credited separately elsewhere.
    auto bonus = [&](int ms) {
        _levelResult->addBonusTime(ms);
        if (vehicle) vehicle->addBonusTime(ms);
    };
    if (type == LevelObject::EVENT_PICKUP) {
        if (dynamic_cast<ScorePickup*>(obj)) bonus(Config::pickupTime);
    } else if (type == LevelObject::EVENT_FRONT_FLIP || type == LevelObject::EVENT_BACK_FLIP) {
        // The sign of the rotations is dropped, so -2 and 2 both earn twice the stunt time.
        if (vehicle) bonus(std::abs(vehicle->getRotationMeasurement().getLastRotations()) * Config::stuntTime);
    } else if (type == LevelObject::EVENT_EXPLODE) {
        if (!obj) return;
        // A copy, so shifting the explosion does not move the object itself.
        plat::scene::Vec3 at = obj->pos;
        if (dynamic_cast<BreakableWall*>(obj))
            at.z -= 25;
        else
            at.y += 20;
        _fxManager->spawnExplosion(at);
        if (obj->getScore() > 0) bonus(obj->getScore());
    } else if (type == LevelObject::EVENT_DEATH) {
        // Further death events are ignored until the delayed reset has run, so one crash costs one
        // reset and shows one explosion.
        if (_justReset) return;
        _justReset = true;
        if (_hud) _hud->showStuck();
        if (vehicle) _fxManager->spawnExplosion(vehicle->pos + plat::scene::Vec3{0, 1, 0});
        setInteractive(false);
        _levelResult->numResets += 1;
        Updater::getInstance().delayedCall([this] {
            if (_killed || !_level) return;
            _level->resetToLatestCheckPoint();
            _justReset = false;
        }, RESET_DELAY_FRAMES, this);
    } else if (type == LevelObject::EVENT_REACHED_GOAL) {
        setInteractive(false);
        _finished = true;
        _levelResult->stopWatchActive = false;
        // The recorder is shared, not copied: samples taken between the goal and the broadcast
        // still reach the result.
        _levelResult->ghostRecording = _ghostRecorder;
        Updater::getInstance().delayedCall([this] {
            if (_killed) return;
            // Set before the broadcast, so its receivers already see the run as complete.
            _levelComplete = true;
            BrovikEventDispatcher::onLevelComplete(*_levelResult);
        }, RESULT_DELAY_FRAMES, this);
    }
}

void Game::kill() {
    if (_killed) return;
    // Set before anything is torn down, so a second call, including the destructor's, returns at
    // once and late callbacks do nothing.
    _killed = true;
    if (_tasks) _tasks->cancelAll();
    _ghostParsed.reset();
    _ghostFailed.reset();
    _ghostLoader.reset();
    // The stage lets go of the view before its GPU resources are released, so no frame draws a
    // released view.
    if (_services.stage) plat::render3d::View3DSlot::detach(*_services.stage);
    _graphicsComponents.view.reset();
    if (_view) {
        _view->releaseGpu();
        _view.reset();
    }
    // Matches the owner passed as the last argument of each delayedCall; without it those lambdas
    // would stay queued with a pointer to this run.
    Updater::getInstance().removeDelayedCalls(this);
    if (_awardsHandler) _awardsHandler->kill();
    if (_level) _level->kill();
    GeometryLibrary::kill();
    DynamicGameMeshLibrary::kill();
    MaterialLibrary::kill();
    if (_services.setFrameRate) _services.setFrameRate(30);
    GameSounds::get().stopGameSounds();
}
