// One frame of a run on screen: the whole game in a headless window (Mesa's software renderer
// under the offscreen video driver), on a real course, driven by the course's stored run. Each
// iteration is one game frame (update and drawing, waited for with glFinish); the counters
// give the three layers drawn once more on their own: the 3D view, the HUD layer and the
// classic display list.
//
//   SDL_VIDEODRIVER=offscreen build/bench/run_frame_bench --benchmark_repetitions=3
//
// frame_cpu_ms is the processor time of all threads (the software renderer's too) per frame:
// steadier than the wall time on a busy machine; submit_ms is the part of the 3D view the main
// thread spends handing it to the driver. RUN_BENCH_NO_SHADOWS=1, RUN_BENCH_HARD_SHADOWS=1,
// RUN_BENCH_SHADOW_MAP=texels and RUN_BENCH_SHADOW_RANGE=units compare shadow settings;
// RUN_BENCH_SHOT=PREFIX writes the frame after the last measured one as PREFIX_WIDTH.png;
// RUN_BENCH_COURSE=ID runs another course than D05.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <sys/resource.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "AudioHub.h"
#include "ProcessReset.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "game/DriveInputs.h"
#include "game/Game.h"
#include "game/fx/ChaseCamera.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/hud/HudLayer.h"
#include "platform/net/UrlService.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "ui/GameController.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServiceHost.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Debug.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string assetDir() {
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    return TORVEX_BENCH_ASSET_DIR;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Processor time of every thread of the process (the software renderer's included), in ms.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The program's wiring, with the run started straight from the course's id.
struct Session {
    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::StageFrame> frame;
    std::unique_ptr<GameServiceHost> services;
    std::shared_ptr<TorvexBrovik> root;
    DriveInputs inputs;
    size_t next = 0;

    bool start(int w, int h, const std::string& course, std::string* error) {
        Debug::enabled = false;
        plat::Options o;
        o.headless = true;
        o.width = w;
        o.height = h;
        o.assetsDir = assetDir();
        o.dataDir = (fs::temp_directory_path() / "torvex-run-frame-bench").string();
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
        for (int i = 0; i < 600 && TorvexBrovik::state() != TorvexBrovik::MENU_OPTION_MAIN; ++i) app->step();
        if (TorvexBrovik::state() != TorvexBrovik::MENU_OPTION_MAIN) return *error = "the main menu never came", false;
        // A returning player: the run starts after its countdown, without the first-play intro.
        Persistent::getPlayerProfile().setValue("firstplay", "f");
        LevelData::selectedLevel = LevelData::getLevelByID(course);
        if (!LevelData::selectedLevel) return *error = "no course " + course, false;
        std::ifstream in(fs::path(TORVEX_BENCH_SOURCE_DIR) / "tools/runs" / (course + ".inputs"));
        std::stringstream text;
        text << in.rdbuf();
        if (!inputs.parse(text.str(), error)) return false;
        TorvexBrovik::setState(TorvexBrovik::GAME);
        for (int i = 0; i < 1500 && !(game() && game()->hasStarted()); ++i) app->step();
        if (!game() || !game()->hasStarted()) return *error = "the run did not start", false;
        return true;
    }

    Game* game() const {
        auto* layer = TorvexBrovik::uiLayer();
        auto* panel = layer ? dynamic_cast<GameController*>(layer->panel().get()) : nullptr;
        return panel ? panel->game() : nullptr;
    }

    // The stored run's keys for the coming game tick, as the HUD's keyboard sees them.
    void feed() {
        const int tick = game()->getGameTick();
        const auto& cmds = inputs.commands();
        while (next < cmds.size() && cmds[next].tick <= tick) {
            const auto& c = cmds[next++];
            if (c.action == DriveInputs::Action::Reset) {
                game()->resetCheckPoint();
                continue;
            }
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

void BM_RunFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Session s;
    std::string error;
    const char* course = std::getenv("RUN_BENCH_COURSE");
    if (!s.start(w, h, course ? course : "D05", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shadow settings to compare (the game's own are the defaults).
    if (std::getenv("RUN_BENCH_NO_SHADOWS")) s.game()->view()->setShadows(false);
    if (std::getenv("RUN_BENCH_HARD_SHADOWS")) s.game()->view()->setSoftShadows(false);
    if (const char* e = std::getenv("RUN_BENCH_SHADOW_MAP")) s.game()->view()->setShadowMapSize(std::atoi(e));
    if (const char* e = std::getenv("RUN_BENCH_SHADOW_RANGE")) s.game()->view()->setShadowRange(std::atof(e));
    double submit = 0, view3d = 0, hud = 0, classic = 0, cpu = 0;
    int drawCalls = 0, triangles = 0;
    plat::Renderer& r = s.frame->renderer();
    for (auto _ : state) {
        if (!s.game() || s.game()->isLevelComplete()) {
            state.SkipWithError("the stored run ended before the measurement did");
            break;
        }
        s.feed();
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        s.app->step();
        glFinish();
        const auto t1 = Clock::now();
        cpu += processCpuMs() - c0;
        state.SetIterationTime(ms(t0, t1) / 1000);

        // The layers once more, each on its own.
        Game* g = s.game();
        auto t = Clock::now();
        g->view()->render(*g->scene(), *g->getCamera()->camera(), {0, 0, w, h, h});
        submit += ms(t, Clock::now());
        glFinish();
        view3d += ms(t, Clock::now());
        drawCalls += g->view()->stats().drawCalls;
        triangles += g->view()->stats().triangles;
        t = Clock::now();
        r.beginFrame(w, h);
        if (auto layer = s.frame->hudLayer()) layer->render(r);
        r.flush();
        glFinish();
        hud += ms(t, Clock::now());
        t = Clock::now();
        r.beginFrame(w, h);
        s.frame->classic()->renderAll(r);
        r.flush();
        glFinish();
        classic += ms(t, Clock::now());
    }
    // The frame that was measured last, to look at.
    if (const char* shot = std::getenv("RUN_BENCH_SHOT")) {
        s.app->step();
        std::string path = std::string(shot) + "_" + std::to_string(w) + ".png", err;
        if (!s.app->writeScreenshot(path, &err)) std::fprintf(stderr, "run_frame_bench: %s\n", err.c_str());
    }
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["frame_cpu_ms"] = cpu / n;
    state.counters["view3d_ms"] = view3d / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["hud_ms"] = hud / n;
    state.counters["classic_ms"] = classic / n;
    state.counters["drawCalls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
}

} // namespace

// 600 frames (12.5 s of the run at 48 frames a second) from the start signal on.
BENCHMARK(BM_RunFrame)
    ->Args({800, 480})
    ->Args({1280, 720})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
