/*
 * Plays a course by standing in for the window, the real clock and the player. Each frame() lets
 * loads finish, passes the shared updater, which calls back into update(), and only then moves the
 * virtual clock. update() presses the resets that are due and steps the session, whose beforeKeys
 * hook applies the key lines that are due. Resets and keys walk the same command list with
 * separate cursors, each skipping the other's lines. Bus events are recorded before they are
 * handed on, and report() combines that record with the game's result.
 */
#include "game/HeadlessRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "BrovikEventDispatcher.h"
#include "Persistent.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/MedalData.h"
#include "game/Game.h"
#include "game/RunSession.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/net/UrlService.h"
#include "util/misc/Updater.h"

HeadlessRun::HeadlessRun(Settings settings) : _settings(std::move(settings)) {
    // The updater is a shared singleton and keeps pointers to this object's clock and scheduler
    // until the destructor sets both back to null.
    Updater& updater = Updater::getInstance();
    updater.setClock(&_clock);
    updater.setScheduler(&_scheduler);
    _urls = std::make_unique<plat::UrlService>(_scheduler);
    for (auto& [prefix, dir] : _settings.mounts) _urls->mount(prefix, dir);

    std::string dataDir = _settings.dataDir;
    if (dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvex-drive-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so it needs a writable buffer. _tempDir is set only
        // when it succeeds, so the destructor deletes a folder made here and leaves a caller's
        // dataDir alone.
        if (mkdtemp(pattern.data())) _tempDir = dataDir = pattern;
    }
    // The store registers on the bus first, then this panel, then the run's awards.
    _persistent = std::make_unique<Persistent>(dataDir, &_scheduler);
    BrovikEventDispatcher::addListener(this);

    RunServices services;
    services.scheduler = &_scheduler;
    services.urls = _urls.get();
    services.seed = _settings.seed;
    // A call with 50 makes later frames advance the clock by 20 ms.
    services.setFrameRate = [this](int fps) { _frameMs = 1000.0 / fps; };
    _session = std::make_unique<RunSession>(&activeHud(), services);
    // Script keys go first, so the caller's hook can override them. That hook is looked up on each
    // call and may be set after construction.
    _session->beforeKeys = [this] {
        holdKeys();
        if (beforeKeys) beforeKeys();
    };
    updater.addListener(this);
}

Game& HeadlessRun::game() const { return _session->game(); }

HeadlessRun::~HeadlessRun() {
    Updater& updater = Updater::getInstance();
    // Both listeners go first so that no callback reaches a half-destroyed run. The session then
    // ends before the store, the loader and the scheduler it works with.
    updater.removeListener(this);
    BrovikEventDispatcher::removeListener(this);
    _session.reset();
    _persistent.reset();
    _urls.reset();
    updater.setClock(nullptr);
    updater.setScheduler(nullptr);
    if (!_tempDir.empty()) {
        // With an error code, a failed deletion is ignored instead of thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_tempDir, ec);
    }
}

bool HeadlessRun::over() const {
    const Game& g = _session->game();
    if (g.isBroken() || g.isLevelComplete()) return true;
    // Countdown frames don't count. With a limit of 100, ticks 0 to 99 run.
    if (g.hasStarted() && g.getGameTick() >= _settings.maxTicks) return true;
    return false;
}

std::string HeadlessRun::brokenReason() const {
    const Game& g = _session->game();
    if (g.isBroken()) return g.brokenReason();
    if (!g.isCreated() && _frames >= _settings.maxLoadingFrames)
        return "the course was not ready after " + std::to_string(_frames) + " frames";
    return "";
}

bool HeadlessRun::frame() {
    if (over() && !_settings.framesAfterTheEnd) return false;
    // over() doesn't cover a loading timeout, so it is tested here, or runToEnd() would loop on.
    // With a limit of 3000, call 3001 returns false without running a frame.
    if (!game().isCreated() && _frames >= _settings.maxLoadingFrames) return false;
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

void HeadlessRun::pressReset() {
    // The button is pressed between frames, before the frame that runs the line's tick.
    const int tick = _session->nextTick();
    const auto& cmds = _settings.inputs.commands();
    // Commands must be sorted by tick, since the cursor stops at the first later one. During the
    // countdown tick is -1, so a reset of tick 0 waits for the starting frame.
    for (; _nextReset < cmds.size() && cmds[_nextReset].tick <= tick; ++_nextReset)
        if (cmds[_nextReset].action == DriveInputs::Action::Reset) game().resetCheckPoint();
}

void HeadlessRun::holdKeys() {
    // At the keyboard: what the HUD reads now drives the vehicle in the tick nextTick() names
    // (in the countdown, from the start on).
    if (!game().isCreated()) return;
    // The countdown's -1 becomes 0, which lets the lines of tick 0 be held early.
    const int tick = std::max(_session->nextTick(), 0);
    const auto& cmds = _settings.inputs.commands();
    for (; _nextKey < cmds.size() && cmds[_nextKey].tick <= tick; ++_nextKey) {
        const DriveInputs::Command& c = cmds[_nextKey];
        if (c.action == DriveInputs::Action::Reset) continue;
        // A flag keeps its value until a later line changes it. Any action not named here counts
        // as Right.
        bool* key = c.action == DriveInputs::Action::Up     ? &_hud.up
                    : c.action == DriveInputs::Action::Down ? &_hud.down
                    : c.action == DriveInputs::Action::Left ? &_hud.left
                                                             : &_hud.right;
        *key = c.on;
    }
}

void HeadlessRun::update(double dt, int tick) {
    if (beforeUpdate) beforeUpdate();
    if (!_session) return;
    // Must come before the session's update, which moves nextTick() on.
    pressReset();
    _session->update(dt, tick);
}

void HeadlessRun::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    const Game& g = game();
    // Stored before forwarding, so events raised by the handlers follow this one. A counter at 5
    // is recorded as tick 4.
    _events.push_back({g.hasStarted() ? g.getGameTick() - 1 : -1, type, object ? object->nameID() : ""});
    _session->onLevelObjectEvent(object, type);
}

void HeadlessRun::onLevelComplete(const LevelResult& result) { _session->onLevelComplete(result); }

nlohmann::json HeadlessRun::report() const {
    const Game& g = _session->game();
    nlohmann::json j;
    const LevelResult& r = *g.levelResult();
    j["course"] = r.id;
    const std::string broken = brokenReason();
    // The key is present only for a broken or timed-out course, whereas a missing medal or chassis
    // is written as null.
    if (!broken.empty()) j["broken"] = broken;
    j["reachedGoal"] = g.isFinished();
    j["completed"] = g.isLevelComplete();
    j["stopwatch"] = r.stopWatchTime;
    j["bonus"] = r.bonusTime;
    j["finalTime"] = r.getFinalTime();
    const MedalData* medal = r.getMedal();
    j["medal"] = medal ? nlohmann::json(medal->type) : nlohmann::json(nullptr);
    j["resets"] = r.numResets;
    j["ticks"] = g.hasStarted() ? g.getGameTick() : 0;
    nlohmann::json ev = nlohmann::json::array();
    for (const Event& e : _events) ev.push_back({{"tick", e.tick}, {"type", e.type}, {"object", e.object}});
    j["events"] = ev;
    const Vehicle* v = g.getLevel() ? g.getLevel()->getVehicle() : nullptr;
    if (v && v->mesh)
        j["chassis"] = {{"x", v->mesh->position.x}, {"y", v->mesh->position.y}, {"rotation", v->mesh->rotation.z}};
    else
        j["chassis"] = nullptr;
    return j;
}
