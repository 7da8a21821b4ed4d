#include "game/HeadlessRun.h"

#include <cstdlib>
#include <filesystem>

#include "BrovikEventDispatcher.h"
#include "Persistent.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/MedalData.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/net/UrlService.h"
#include "util/misc/Updater.h"

HeadlessRun::HeadlessRun(Settings settings) : _settings(std::move(settings)) {
    Updater& updater = Updater::getInstance();
    updater.setClock(&_clock);
    updater.setScheduler(&_scheduler);
    _urls = std::make_unique<plat::UrlService>(_scheduler);
    for (auto& [prefix, dir] : _settings.mounts) _urls->mount(prefix, dir);

    std::string dataDir = _settings.dataDir;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvex-drive-XXXXXX").string();
        if (mkdtemp(pattern.data())) _tempDir = dataDir = pattern;
    }
    // The store registers on the bus first, then this panel, then the run's awards.
    _persistent = std::make_unique<Persistent>(dataDir, &_scheduler);
    BrovikEventDispatcher::addListener(this);

    RunServices services;
    services.scheduler = &_scheduler;
    services.urls = _urls.get();
    services.seed = _settings.seed;
    services.setFrameRate = [this](int fps) { _frameMs = 1000.0 / fps; };
    _game = std::make_unique<Game>(&activeHud(), services);
    activeHud().setGame(_game.get());
    updater.addListener(this);
}

HeadlessRun::~HeadlessRun() {
    Updater& updater = Updater::getInstance();
    updater.removeListener(this);
    BrovikEventDispatcher::removeListener(this);
    _game->kill();
    activeHud().kill();
    _game.reset();
    _persistent.reset();
    _urls.reset();
    updater.setClock(nullptr);
    updater.setScheduler(nullptr);
    if (!_tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_tempDir, ec);
    }
}

bool HeadlessRun::over() const {
    if (_game->isBroken() || _game->isLevelComplete()) return true;
    if (_game->hasStarted() && _game->getGameTick() >= _settings.maxTicks) return true;
    return false;
}

std::string HeadlessRun::brokenReason() const {
    if (_game->isBroken()) return _game->brokenReason();
    if (!_game->isCreated() && _frames >= _settings.maxLoadingFrames)
        return "the course was not ready after " + std::to_string(_frames) + " frames";
    return "";
}

bool HeadlessRun::frame() {
    if (over() && !_settings.framesAfterTheEnd) return false;
    if (!_game->isCreated() && _frames >= _settings.maxLoadingFrames) return false;
    // Loads finish before the frame that takes them, so every run sees them at the same frame.
    _scheduler.waitForWork(10000);
    _scheduler.dispatch();
    Updater::getInstance().pass();
    _clock.advance(_frameMs);
    ++_frames;
    return !over();
}

void HeadlessRun::runToEnd() {
    while (frame()) {
    }
}

void HeadlessRun::applyInputs() {
    const auto& cmds = _settings.inputs.commands();
    const bool started = _game->hasStarted();
    const int next = started ? _game->getGameTick() : 0;
    while (_nextCommand < cmds.size()) {
        const DriveInputs::Command& c = cmds[_nextCommand];
        if (c.tick > next) break;
        if (c.action == DriveInputs::Action::Reset) {
            if (!started) break; // the reset button acts from the start signal on
            _game->resetCheckPoint();
        } else {
            bool* flag = c.action == DriveInputs::Action::Up     ? &_hud.up
                         : c.action == DriveInputs::Action::Down ? &_hud.down
                         : c.action == DriveInputs::Action::Left ? &_hud.left
                                                                  : &_hud.right;
            *flag = c.on;
        }
        ++_nextCommand;
    }
}

void HeadlessRun::update(double dt, int tick) {
    if (beforeUpdate) beforeUpdate();
    if (!_game) return;
    if (_game->isCreated() && !_game->paused()) applyInputs();
    _game->update(dt, tick);
    if (afterUpdate) afterUpdate(dt, tick);
}

void HeadlessRun::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    _events.push_back({_game->hasStarted() ? _game->getGameTick() - 1 : -1, type, object ? object->nameID() : ""});
    _game->onLevelObjectEvent(object, type);
    activeHud().onLevelObjectEvent(object, type);
}

void HeadlessRun::onLevelComplete(const LevelResult& result) { activeHud().onLevelComplete(result); }

nlohmann::json HeadlessRun::report() const {
    nlohmann::json j;
    const LevelResult& r = *_game->levelResult();
    j["course"] = r.id;
    const std::string broken = brokenReason();
    if (!broken.empty()) j["broken"] = broken;
    j["reachedGoal"] = _game->isFinished();
    j["completed"] = _game->isLevelComplete();
    j["stopwatch"] = r.stopWatchTime;
    j["bonus"] = r.bonusTime;
    j["finalTime"] = r.getFinalTime();
    const MedalData* medal = r.getMedal();
    j["medal"] = medal ? nlohmann::json(medal->type) : nlohmann::json(nullptr);
    j["resets"] = r.numResets;
    j["ticks"] = _game->hasStarted() ? _game->getGameTick() : 0;
    nlohmann::json ev = nlohmann::json::array();
    for (const Event& e : _events) ev.push_back({{"tick", e.tick}, {"type", e.type}, {"object", e.object}});
    j["events"] = ev;
    const Vehicle* v = _game->getLevel() ? _game->getLevel()->getVehicle() : nullptr;
    if (v && v->mesh)
        j["chassis"] = {{"x", v->mesh->position.x}, {"y", v->mesh->position.y}, {"rotation", v->mesh->rotation.z}};
    else
        j["chassis"] = nullptr;
    return j;
}
