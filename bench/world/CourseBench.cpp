// The shipped courses: building each from its zip headless (no GPU), and replaying its stored
// best run to the end. The course factory spaces zip entries 30 ms apart on the run's clock;
// headless runs move that clock by a whole frame at once, so the wall time measured here is
// the builder's own work, not the spacing.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "CourseSettings.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

namespace fs = std::filesystem;

namespace {

const char* const kCourses[] = {"A01", "A02", "A03", "A04", "B01", "B02", "B03", "B04", "B05",
                                "C01", "C02", "C03", "C04", "D01", "D02", "D03", "D04", "D05"};

std::string assetDir() {
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    return TORVEX_BENCH_ASSET_DIR;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Course settings read once; every run starts from a clean updater and event bus.
bool selectCourse(const std::string& id, benchmark::State& state) {
    static bool loaded = false;
    if (!loaded) {
        if (std::string error; !CourseSettings::load((fs::path(assetDir()) / "level_config.xml").string(), &error)) {
            state.SkipWithError(("no course settings in the assets folder (build torvex_assets): " + error).c_str());
            return false;
        }
        loaded = true;
    }
    Debug::enabled = false;
    Updater::resetForTests();
    BrovikEventDispatcher::resetForTests();
    LevelData::selectedLevel = LevelData::getLevelByID(id);
    if (!LevelData::selectedLevel) {
        state.SkipWithError(("no course " + id).c_str());
        return false;
    }
    return true;
}

HeadlessRun::Settings settingsFor(const std::string& inputs) {
    HeadlessRun::Settings s;
    s.mounts.push_back({"assets/", assetDir()});
    std::string error;
    if (!inputs.empty()) s.inputs.parse(inputs, &error);
    return s;
}

void BM_BuildCourse(benchmark::State& state) {
    const std::string id = kCourses[state.range(0)];
    state.SetLabel(id);
    for (auto _ : state) {
        if (!selectCourse(id, state)) return;
        auto start = std::chrono::steady_clock::now();
        HeadlessRun run(settingsFor(""));
        while (!run.game().isCreated() && run.frame()) {
        }
        auto end = std::chrono::steady_clock::now();
        if (!run.game().isCreated()) {
            state.SkipWithError(("course " + id + " did not build: " + run.brokenReason()).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_BuildCourse)->DenseRange(0, 17)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayStoredRun(benchmark::State& state) {
    const std::string id = kCourses[state.range(0)];
    state.SetLabel(id);
    const fs::path inputs = fs::path(TORVEX_BENCH_SOURCE_DIR) / "tools/runs" / (id + ".inputs");
    const std::string script = readFile(inputs);
    if (script.empty()) {
        state.SkipWithError(("no stored run " + inputs.string()).c_str());
        return;
    }
    for (auto _ : state) {
        if (!selectCourse(id, state)) return;
        auto start = std::chrono::steady_clock::now();
        HeadlessRun run(settingsFor(script));
        run.runToEnd();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_ReplayStoredRun)->DenseRange(0, 17)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
