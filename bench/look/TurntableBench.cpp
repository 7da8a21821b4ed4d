// The vehicle select's frame at 800 x 480 on the game started headless: the whole frame (the
// turntable's view with its backdrop, then the classic screen over it), and the turntable's
// view alone. Each iteration draws and waits for the GPU (on Mesa's software renderer that is
// the whole cost). Goal: the whole frame within 5 ms.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameStage.h"

namespace {

GameStage* openCarSelect(benchmark::State& state, const char* paint) {
    if (!std::getenv("TORVEX_ASSET_DIR")) setenv("TORVEX_ASSET_DIR", TORVEX_BENCH_ASSET_DIR, 1);
    static GameStage* stage = new GameStage(); // one launch per process
    // The stage is never closed (the game's statics go first at exit); its folder still goes.
    static const struct Cleanup {
        std::string folder;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } cleanup{stage->folder.path()};
    if (!stage->failure.empty()) {
        state.SkipWithError(stage->failure.c_str());
        return nullptr;
    }
    VehicleGraphicsSettings look;
    look.setGeomID(std::string(paint) == "fast_fire" ? "brovik" : "classic");
    look.paintID = paint;
    Persistent::setVehicleGraphicsSettings(look);
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_CAR_SELECT);
    for (int i = 0; i < 120; ++i) {
        stage->frames(1);
        auto p = stage->panelCar();
        if (p && p->enabled()) return stage;
    }
    state.SkipWithError("the vehicle select never showed a look");
    return nullptr;
}

void BM_CarSelectFrame(benchmark::State& state, const char* paint) {
    GameStage* stage = openCarSelect(state, paint);
    if (!stage) return;
    for (auto _ : state) {
        stage->frames(1);
        glFinish();
    }
}

void BM_TurntableView(benchmark::State& state, const char* paint) {
    GameStage* stage = openCarSelect(state, paint);
    if (!stage) return;
    auto p = stage->panelCar();
    auto& r = stage->frame->renderer();
    for (auto _ : state) {
        r.beginFrame(800, 480);
        p->carbox()->update(33, 0);
        p->carbox()->renderView(r);
        r.flush();
        glFinish();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_CarSelectFrame, brovik, "fast_fire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CarSelectFrame, classic_shine, "blue_squid")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TurntableView, brovik, "fast_fire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TurntableView, classic_shine, "blue_squid")->Unit(benchmark::kMillisecond);
