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

#include <cstdlib>
#include <string>

#include "RunSession.h"
#include "game/Game.h"
#include "game/fx/ChaseCamera.h"
#include "platform/hud/HudLayer.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/stage/StageFrame.h"

using namespace runbench;

namespace {

void BM_RunFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Session s;
    std::string error;
    const char* course = std::getenv("RUN_BENCH_COURSE");
    if (!s.launch(w, h, &error) || !s.startRun(course ? course : "D05", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!s.game()->view()) {
        // The game runs on without its 3D view when the driver cannot build the view's
        // programs; there is nothing to measure then.
        state.SkipWithError("the run has no 3D view (the game's log says why)");
        return;
    }
    // Shadow settings to compare (the game's own are the defaults).
    if (std::getenv("RUN_BENCH_NO_SHADOWS")) s.game()->view()->setShadows(false);
    if (std::getenv("RUN_BENCH_HARD_SHADOWS")) s.game()->view()->setSoftShadows(false);
    if (const char* e = std::getenv("RUN_BENCH_SHADOW_MAP")) s.game()->view()->setShadowMapSize(std::atoi(e));
    if (const char* e = std::getenv("RUN_BENCH_SHADOW_RANGE")) s.game()->view()->setShadowRange(std::atof(e));
    double submit = 0, view3d = 0, hud = 0, classic = 0, cpu = 0;
    int drawCalls = 0, triangles = 0, stillMaps = 0, shadowed = 0;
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
        Game* g = s.game();
        if (!g || !g->view()) {
            state.SkipWithError("the run ended during the measurement");
            break;
        }
        if (g->view()->stats().stillMapDrawn) ++stillMaps;

        // The layers once more, each on its own.
        auto t = Clock::now();
        g->view()->render(*g->scene(), *g->getCamera()->camera(), {0, 0, w, h, h});
        submit += ms(t, Clock::now());
        glFinish();
        view3d += ms(t, Clock::now());
        drawCalls += g->view()->stats().drawCalls;
        shadowed += g->view()->stats().shadowedDraws;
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
    state.counters["shadowedDraws"] = shadowed / n;
    state.counters["still_maps"] = stillMaps;
}

} // namespace

// 600 frames (12.5 s of the run at 48 frames a second) from the start signal on.
BENCHMARK(BM_RunFrame)
    ->Args({800, 480})
    ->Args({1280, 720})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
