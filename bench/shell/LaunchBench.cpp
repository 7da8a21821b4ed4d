// From launch to an interactive main menu, headless: the publisher's start-up (offline: the
// loading screen for more than 5 s, then its fade), the shared zip read and all its pictures
// decoded (in parallel), the course settings and the texts loaded, the saved progress opened
// and the main menu built and drawn once. Reports the wall time of that launch (the work of
// our own code: the publisher's waits pass on the virtual clock), the virtual time until the
// publisher hands over and until the menu is up (about 7 s), the wall time from the frame in
// which the publisher hands over to the menu's first frame (own_ms: what a player waits for
// the game itself, after the publisher's screens), and the resident memory with the main menu
// up. Then the start-up step that reads the built-in ghost runs on its own (it must
// stay under 5 ms), and what the rows hold once it is done.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <pugixml.hpp>

#include "TempDir.h"
#include "TorvexBrovik.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelRecords.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/net/UrlService.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServiceHost.h"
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
    for (auto _ : state) {
        // Each launch in a fresh data folder of its own, as on a first start.
        TempDir data("launch-bench");
        if (data.path().empty()) {
            state.SkipWithError("no folder for the launch's data");
            return;
        }
        plat::Options options;
        options.headless = true;
        options.assetsDir = assetDir();
        options.dataDir = data.path();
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
        GameServiceHost services(app, options.assetsDir);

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
        // The game's own start begins in the frame in which the publisher hands over: the root
        // then shows its start picture.
        std::chrono::steady_clock::time_point handOver{};
        for (int i = 0; i < 600 && !ready && failed.empty(); ++i) {
            const auto before = std::chrono::steady_clock::now();
            app.step();
            if (handOver == std::chrono::steady_clock::time_point{} && root->numChildren() > 0) handOver = before;
        }
        app.step(); // the menu's first frame on screen
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - t0).count();
        if (!ready) {
            state.SkipWithError(failed.empty() ? "the main menu never came up" : failed.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["frames"] = static_cast<double>(app.frameCount());
        state.counters["virtual_s_to_menu"] = menuAtMs / 1000;
        state.counters["own_ms"] = std::chrono::duration<double, std::milli>(end - handOver).count();
        state.counters["resident_MB"] = residentMegabytes();
        state.counters["window_MB"] = afterWindow;
        state.counters["zip_MB"] = atZip;
        int ghosts = 0;
        for (int i = 0; i < LevelData::getNumLevels(); ++i)
            if (LevelData::getBundledRecording(LevelData::getLevel(i)->id)) ++ghosts;
        state.counters["ghost_courses"] = ghosts;

        frame.classic()->removeChildren();
        root.reset();
        GameServices::reset();
        ScreenTime::reset();
    }
}

} // namespace

// The ghost runs as start-up reads them: the packed file read and decoded, then converted
// into the vectors every run of a course shares, and the table released.
void BM_GhostRunsAtStartUp(benchmark::State& state) {
    const std::string dir = assetDir();
    pugi::xml_document config;
    if (!config.load_file((dir + "/level_config.xml").c_str())) {
        state.SkipWithError("no course settings in the assets");
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!LevelRecords::load(dir + "/" + LevelRecords::FILE_NAME)) {
            state.SkipWithError("the ghost run file does not load");
            return;
        }
        LevelData::init(config);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // Each row is held once, by its course's vector, without slack; the table holds nothing.
    double values = 0, held = 0;
    int rows = 0;
    for (int i = 0; i < LevelData::getNumLevels(); ++i) {
        if (auto row = LevelData::getBundledRecording(LevelData::getLevel(i)->id)) {
            ++rows;
            values += static_cast<double>(row->size());
            held += static_cast<double>(row->capacity() * sizeof(int));
        }
    }
    state.counters["rows"] = rows;
    state.counters["values"] = values;
    state.counters["held_KB"] = held / 1024;
    state.counters["held_per_value_B"] = values > 0 ? held / values : 0;
    state.counters["table_after_B"] = static_cast<double>(LevelRecords::data().capacity() * sizeof(LevelRecords::Row));
    std::error_code ec;
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(dir + "/" + LevelRecords::FILE_NAME, ec)) / 1024;
}

// One launch per process: the game's class-wide state is made once.
BENCHMARK(BM_LaunchToMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostRunsAtStartUp)->UseManualTime()->Unit(benchmark::kMillisecond);
