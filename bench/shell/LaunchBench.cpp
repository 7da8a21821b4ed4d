// From launch to an interactive main menu, headless: the publisher's start-up (offline: the
// loading screen for more than 5 s, then its fade), the shared zip read and all its pictures
// decoded (in parallel), the course settings and the texts loaded, the saved progress opened
// and the main menu built and drawn once. Reports the wall time of that launch (the work of
// our own code: the publisher's waits pass on the virtual clock), the virtual time until the
// publisher hands over and until the menu is up (about 7 s), and the resident memory with the
// main menu up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "TorvexBrovik.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/net/UrlService.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServices.h"
#include "util/gui/ScreenTime.h"

namespace {

std::string assetDir() {
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    return TORVEX_BENCH_ASSET_DIR;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LaunchToMainMenu(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "torvex_launch_bench";
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        plat::Options options;
        options.headless = true;
        options.assetsDir = assetDir();
        options.dataDir = data.string();
        const auto t0 = std::chrono::steady_clock::now();

        plat::Application app(options);
        std::string error;
        if (!app.init(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        plat::DeviceFonts::setAssetsDir(options.assetsDir);
        plat::StageFrame frame(app.width(), app.height());
        if (!frame.attach(app, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app.step();
        // The window, GL context, driver and renderer alone, before the game has loaded anything.
        const double afterWindow = residentMegabytes();
        plat::UrlService urls(app.scheduler());
        urls.mount("assets/", options.assetsDir);
        auto mixer = std::make_shared<plat::Mixer>();
        GameServices::install(app.scheduler(), app.clock(), &urls, &ScreenTime::tweener(), mixer);
        auto pumping = app.pump.scoped([&] {
            urls.pump();
            mixer->pump();
            ScreenTime::update();
        });

        auto root = std::make_shared<TorvexBrovik>();
        frame.classic()->addChild(root);
        bool ready = false;
        std::string failed;
        double menuAtMs = 0;
        root->ready.connect([&] {
            ready = true;
            menuAtMs = app.clock().nowMs();
        });
        root->failed.connect([&](const std::string& why) { failed = why; });
        double atZip = 0;
        auto zipDone = AssetsZipDispenser::getDispatcher().complete.scoped([&] { atZip = residentMegabytes(); });
        root->start(app, frame);
        for (int i = 0; i < 600 && !ready && failed.empty(); ++i) app.step();
        app.step(); // the menu's first frame on screen
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ready) {
            state.SkipWithError(failed.empty() ? "the main menu never came up" : failed.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["frames"] = static_cast<double>(app.frameCount());
        state.counters["virtual_s_to_menu"] = menuAtMs / 1000;
        state.counters["resident_MB"] = residentMegabytes();
        state.counters["window_MB"] = afterWindow;
        state.counters["zip_MB"] = atZip;

        frame.classic()->removeChildren();
        root.reset();
        GameServices::reset();
        ScreenTime::reset();
    }
    std::filesystem::remove_all(data);
}

} // namespace

// One launch per process: the game's class-wide state is made once.
BENCHMARK(BM_LaunchToMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
