#pragma once
// The game's wiring for the run benchmarks, headless (Mesa's software renderer under the
// offscreen video driver): launched to its main menu, then a run started straight from a
// course's id and driven by the course's stored run, tick by tick.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "ProcessReset.h"
#include "TempDir.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "dataDef/LevelData.h"
#include "game/DriveInputs.h"
#include "game/Game.h"
#include "game/RunSession.h"
#include "platform/core/Application.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "ui/GameController.h"
#include "util/communication/GameServiceHost.h"
#include "util/data/PlayerProfile.h"
#include "util/misc/Debug.h"
#include "util/misc/Key.h"

namespace runbench {

using Clock = std::chrono::steady_clock;

inline std::string assetDir() {
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    return TORVEX_BENCH_ASSET_DIR;
}

inline double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Processor time of every thread of the process (the software renderer's included), in ms.
inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A line of /proc/self/status in MB ("VmRSS" now, "VmHWM" the peak so far); 0 when unknown.
inline double statusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, key.size() + 1, key + ":") != 0) continue;
        std::istringstream in(line.substr(key.size() + 1));
        double kb = 0;
        in >> kb;
        return kb / 1024.0;
    }
    return 0;
}

struct Session {
    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::StageFrame> frame;
    std::unique_ptr<GameServiceHost> services;
    std::shared_ptr<TorvexBrovik> root;
    DriveInputs inputs;
    size_t next = 0, nextReset = 0; // the stored run's next key and reset lines
    // A fresh folder for the player's data: one left by an earlier run would bring its progress
    // along. Removed once the game is gone (members go after the destructor's body).
    TempDir data{"run-bench"};
    bool headless = true; // false: a real window on the display, the system clock

    // Launched as the entry point does, until the main menu is up.
    bool launch(int w, int h, std::string* error) {
        Debug::enabled = false;
        plat::Options o;
        o.headless = headless;
        o.width = w;
        o.height = h;
        o.assetsDir = assetDir();
        if (data.path().empty()) return *error = "no folder for the run's data", false;
        o.dataDir = data.path();
        setenv("XDG_DATA_HOME", o.dataDir.c_str(), 1);
        app = std::make_unique<plat::Application>(o);
        if (!app->init(error)) return false;
        plat::DeviceFonts::setAssetsDir(o.assetsDir);
        frame = std::make_unique<plat::StageFrame>(w, h);
        if (!frame->attach(*app, error)) return false;
        services = std::make_unique<GameServiceHost>(*app, o.assetsDir);
        TorvexBrovik::setPanelFactory(TorvexBrovik::GAME, [] { return std::make_shared<GameController>(); });
        root = std::make_shared<TorvexBrovik>();
        frame->classic()->addChild(root);
        root->start(*app, *frame);
        for (int i = 0; i < 600 && TorvexBrovik::state() != TorvexBrovik::MENU_OPTION_MAIN; ++i) step();
        if (TorvexBrovik::state() != TorvexBrovik::MENU_OPTION_MAIN) return *error = "the main menu never came", false;
        return true;
    }

    // The course's run, after its countdown, for a returning player (no first-play intro).
    bool startRun(const std::string& course, std::string* error) {
        Persistent::getPlayerProfile().setValue("firstplay", "f");
        LevelData::selectedLevel = LevelData::getLevelByID(course);
        if (!LevelData::selectedLevel) return *error = "no course " + course, false;
        std::ifstream in(std::filesystem::path(TORVEX_BENCH_SOURCE_DIR) / "tools/runs" / (course + ".inputs"));
        std::stringstream text;
        text << in.rdbuf();
        if (!inputs.parse(text.str(), error)) return false;
        next = nextReset = 0;
        TorvexBrovik::setState(TorvexBrovik::GAME);
        for (int i = 0; i < 1500 && !(game() && game()->hasStarted()); ++i) {
            if (game()) feed(); // the keys of tick 0 are held in the countdown
            step();
        }
        if (!game() || !game()->hasStarted()) return *error = "the run did not start", false;
        return true;
    }

    // One frame; in a real window at the loop's own pace (its waits run on the system clock).
    void step() {
        app->step();
        if (!headless) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / app->frameRate()));
    }

    GameController* panel() const {
        auto* layer = TorvexBrovik::uiLayer();
        return layer ? dynamic_cast<GameController*>(layer->panel().get()) : nullptr;
    }
    Game* game() const { return panel() ? panel()->game() : nullptr; }
    RunSession* run() const { return panel() ? panel()->session() : nullptr; }

    // Before every frame, from the countdown on, the stored run as a player gives it: a key
    // line of tick t is held before the frame that runs tick t - 1 (in the countdown for tick
    // 0), so the HUD reads it at the end of that frame and the vehicle drives with it from tick
    // t; a reset line acts before the frame that runs its tick.
    void feed() {
        const RunSession* session = run();
        if (!session || !game()->isCreated()) return;
        const int tick = session->nextTick(); // the tick the coming frame runs; -1 before the start
        const auto& cmds = inputs.commands();
        for (; nextReset < cmds.size() && cmds[nextReset].tick <= tick; ++nextReset)
            if (cmds[nextReset].action == DriveInputs::Action::Reset) game()->resetCheckPoint();
        for (; next < cmds.size() && cmds[next].tick <= tick + 1; ++next) {
            const auto& c = cmds[next];
            if (c.action == DriveInputs::Action::Reset) continue;
            const int code = c.action == DriveInputs::Action::Up     ? Key::UP
                             : c.action == DriveInputs::Action::Down ? Key::DOWN
                             : c.action == DriveInputs::Action::Left ? Key::LEFT
                                                                      : Key::RIGHT;
            c.on ? Key::keyPressed(code) : Key::keyReleased(code);
        }
    }

    ~Session() {
        if (frame) frame->classic()->removeChildren();
        root.reset();
        resetProcessState();
        services.reset();
        frame.reset();
        app.reset();
    }
};

} // namespace runbench
