// An unchanged frame of the real menus, headless on the software renderer: the main menu once
// its buttons have faded in, and the course select once its page stands. Reports the CPU time
// of one whole frame (input, timers, updater, drawing, present).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../../tests/game/e2e/GameProcess.h"
#include "TempDir.h"
#include "UILayer.h"
#include "platform/gfx/RenderStats.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"

namespace {

GameProcess& game() {
    // The game makes its data folder itself, inside a folder of the bench's own that outlives it.
    static TempDir folder("menu-bench");
    if (folder.path().empty()) std::abort();
    static std::unique_ptr<GameProcess> g =
        std::make_unique<GameProcess>((std::filesystem::path(folder.path()) / "data").string());
    return *g;
}

template <class T>
std::shared_ptr<T> panel() {
    auto* layer = TorvexBrovik::uiLayer();
    return layer ? std::dynamic_pointer_cast<T>(layer->panel()) : nullptr;
}

// Steps frames, and reports what each one redid: batches drawn, filtered objects and texts
// rendered afresh.
void frames(benchmark::State& state) {
    // As in a real window: an unchanged screen is not drawn again.
    game().frame().setKeepUnchangedFrames(state.range(0) != 0);
    const plat::RenderStats before = game().frame().renderer().stats();
    const long keptBefore = game().frame().framesKept();
    for (auto _ : state) game().step();
    const plat::RenderStats after = game().frame().renderer().stats();
    const double n = static_cast<double>(state.iterations());
    state.counters["kept"] = (game().frame().framesKept() - keptBefore) / n;
    state.counters["draw_calls"] = (after.drawCalls - before.drawCalls) / n;
    state.counters["filter_rebuilds"] = (after.filterRebuilds - before.filterRebuilds) / n;
    state.counters["text_rebuilds"] = (after.textRebuilds - before.textRebuilds) / n;
}

void BM_MainMenuFrame(benchmark::State& state) {
    GameProcess& g = game();
    if (!g.launch()) return state.SkipWithError(g.error().c_str());
    // The logo has slid in and the buttons have faded in: nothing changes from here on.
    g.until([] { return panel<PanelMenu>() && panel<PanelMenu>()->btnPlay->alpha() > 0.99; }, 300);
    g.step(60);
    frames(state);
}

void BM_CourseSelectFrame(benchmark::State& state) {
    GameProcess& g = game();
    if (!g.launch()) return state.SkipWithError(g.error().c_str());
    if (!panel<PanelLevels>()) {
        g.until([] { return panel<PanelMenu>() && panel<PanelMenu>()->btnPlay->alpha() > 0.99; }, 300);
        g.tapOn(panel<PanelMenu>()->btnPlay);
        g.until([] { return static_cast<bool>(panel<PanelLevels>()); }, 30);
    }
    if (!panel<PanelLevels>()) return state.SkipWithError("the course select did not open");
    g.step(60);
    frames(state);
}

} // namespace

// Argument 1: unchanged frames are kept, as in a real window; 0: every frame is drawn (the
// software renderer's cost of composing the screen). CPU time is the whole process's, the
// renderer's threads included.
BENCHMARK(BM_MainMenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CourseSelectFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
