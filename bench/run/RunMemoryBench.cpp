// The game's resident memory, headless at 800x480: at the main menu once it has settled, and at
// the peak of a whole run (a course driven by its stored run for as long as that took to the
// goal and 10 s more, then the result screen if the goal was reached: the drive may come out
// otherwise than stored). One process measures one course.
//
//   SDL_VIDEODRIVER=offscreen build/bench/run_memory_bench [RUN_BENCH_COURSE=ID]
//
// menu_MB is the resident size at the main menu, menu_peak_MB the highest it was until then;
// run_peak_MB is the process's highest resident size from launch to the end of the result
// screen, run_end_MB the resident size then. RUN_BENCH_SHOT=PREFIX writes the menu, the run's
// 600th frame and the result screen as PREFIX_menu.png, PREFIX_run.png and PREFIX_result.png:
// the headless run is frame-exact, so two builds' pictures compare pixel for pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>


#include "RunSession.h"

using namespace runbench;

namespace {

void shot(Session& s, const char* name) {
    const char* prefix = std::getenv("RUN_BENCH_SHOT");
    if (!prefix) return;
    std::string error;
    if (!s.app->writeScreenshot(std::string(prefix) + "_" + name + ".png", &error))
        std::fprintf(stderr, "run_memory_bench: %s\n", error.c_str());
}

void BM_RunMemory(benchmark::State& state) {
    for (auto _ : state) {
        Session s;
        std::string error;
        const char* course = std::getenv("RUN_BENCH_COURSE");
        if (!s.launch(800, 480, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int i = 0; i < 60; ++i) s.app->step(); // the menu's buttons faded in
        state.counters["menu_MB"] = statusMegabytes("VmRSS");
        state.counters["menu_peak_MB"] = statusMegabytes("VmHWM");
        shot(s, "menu");
        if (!s.startRun(course ? course : "D05", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // As long as the stored run took to the goal and 10 s more (the drive may come out
        // otherwise than stored), then the result screen when the goal was reached.
        const int ticks = s.inputs.commands().empty() ? 0 : s.inputs.commands().back().tick;
        int frames = 0;
        for (; frames < ticks + 480 && s.game() && !s.game()->isFinished(); ++frames) {
            s.feed();
            s.app->step();
            if (frames == 600) shot(s, "run");
        }
        const bool reached = s.game() && s.game()->isFinished();
        if (reached)
            for (int i = 0; i < 300; ++i) s.app->step(); // the result screen and its animations
        if (reached) shot(s, "result");
        state.counters["reached_goal"] = reached;
        state.counters["run_frames"] = frames;
        state.counters["run_peak_MB"] = statusMegabytes("VmHWM");
        state.counters["run_end_MB"] = statusMegabytes("VmRSS");
    }
}

} // namespace

// One launch per process: the game's class-wide state is made once.
BENCHMARK(BM_RunMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
