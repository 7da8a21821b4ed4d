#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "BrovikListener.h"
#include "game/DriveInputs.h"
#include "game/HeadlessHud.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "util/misc/IUpdateable3.h"

class Game;
class Persistent;
class RunSession;
namespace plat {
class UrlService;
}

// One run of the selected course without a window: hosts the run's session as the run panel
// does (the bus order saved progress, this host, awards), drives the frame updater on a
// virtual clock one frame interval per frame, and plays a driving script as a player's
// input: a key line of tick t is held when the HUD reads its keys at the end of the frame
// before tick t (the keys of tick 0 from the countdown on), so the vehicle drives with it from
// tick t; a reset line is pressed before the frame that runs its tick and acts at once.
// Saved progress goes to a temporary folder unless one is given.
class HeadlessRun : public IUpdateable3, public BrovikListener {
public:
    struct Settings {
        uint64_t seed = 1;
        int maxTicks = 10000;          // game ticks after the start signal
        int maxLoadingFrames = 3000;   // a course that is not ready by then counts as broken
        std::string dataDir;           // empty: a temporary folder, removed afterwards
        std::vector<std::pair<std::string, std::string>> mounts; // load prefix -> folder
        DriveInputs inputs;
        // The HUD the run talks to instead of the built-in headless one (its key flags then
        // come from that HUD's own keys, not from the inputs). Must outlive the run.
        IGameHud* hud = nullptr;
        // Frames go on after the run is over (a HUD's popups still move).
        bool framesAfterTheEnd = false;
    };
    struct Event {
        int tick;         // game tick; -1 before the start signal
        std::string type;
        std::string object;
    };

    explicit HeadlessRun(Settings settings);
    ~HeadlessRun() override;
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // One frame; false once the run is over (completion broadcast, broken course, tick limit).
    bool frame();
    void runToEnd();
    bool over() const;
    // course, reachedGoal, stopwatch, bonus, finalTime, medal, resets, ticks, events, chassis.
    nlohmann::json report() const;

    Game& game() const;
    RunSession& session() { return *_session; }
    HeadlessHud& hud() { return _hud; }
    // The HUD the run talks to: Settings::hud when given, else the headless one.
    IGameHud& activeHud() { return _settings.hud ? *_settings.hud : _hud; }
    plat::ManualClock& clock() { return _clock; }
    plat::Scheduler& scheduler() { return _scheduler; }
    const std::vector<Event>& events() const { return _events; }
    int frames() const { return _frames; }
    std::string brokenReason() const;
    // Called at the start of every frame's update, before the script's input and the game.
    std::function<void()> beforeUpdate;
    // Called at the keyboard of every unpaused frame, after the game's tick and the script's
    // keys, before the HUD reads the keys held (a driver holds its keys here, for the next tick).
    std::function<void()> beforeKeys;

    void update(double dt, int tick) override;
    void onLevelObjectEvent(LevelObject* object, const std::string& type) override;
    void onLevelComplete(const LevelResult& result) override;

private:
    void pressReset();
    void holdKeys();

    Settings _settings;
    plat::ManualClock _clock;
    plat::Scheduler _scheduler{_clock};
    std::unique_ptr<plat::UrlService> _urls;
    std::string _tempDir;
    std::unique_ptr<Persistent> _persistent;
    HeadlessHud _hud;
    std::unique_ptr<RunSession> _session;
    size_t _nextKey = 0, _nextReset = 0; // the script's next key line and next reset line
    double _frameMs = 1000.0 / 30;
    int _frames = 0;
    std::vector<Event> _events;
};
