// Cost of the frame loop itself: one headless Application::step (events, timers, posted calls,
// the service pump, the frame signals, an empty render and the buffer swap) with a growing
// number of timers, frame slots and tweens; and the scheduler and signal paths alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/tween/Tweener.h"

namespace {

plat::Application& app() {
    static std::unique_ptr<plat::Application> a = [] {
        plat::Options o;
        o.headless = true;
        auto p = std::make_unique<plat::Application>(o);
        std::string err;
        if (!p->init(&err)) {
            std::fprintf(stderr, "frame_loop_bench: %s\n", err.c_str());
            std::exit(1);
        }
        return p;
    }();
    return *a;
}

class Box : public plat::Tweenable {
public:
    double x = 0;
    bool getTweenProperty(const std::string&, double* v) const override {
        *v = x;
        return true;
    }
    void setTweenProperty(const std::string&, double v) override { x = v; }
};

void BM_StepEmpty(benchmark::State& state) {
    plat::Application& a = app();
    for (auto _ : state) a.step();
}
BENCHMARK(BM_StepEmpty);

// Interval timers that fire on every frame.
void BM_StepWithTimers(benchmark::State& state) {
    plat::Application& a = app();
    plat::TaskGroup group(a.scheduler());
    long fired = 0;
    for (int i = 0; i < state.range(0); ++i) group.setInterval(1, [&] { ++fired; });
    for (auto _ : state) a.step();
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_StepWithTimers)->Arg(10)->Arg(100)->Arg(1000);

void BM_StepWithFrameSlots(benchmark::State& state) {
    plat::Application& a = app();
    std::vector<plat::Connection> slots;
    long calls = 0;
    for (int i = 0; i < state.range(0); ++i) slots.push_back(a.enterFrame.scoped([&] { ++calls; }));
    for (auto _ : state) a.step();
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_StepWithFrameSlots)->Arg(10)->Arg(100)->Arg(1000);

// Tweens advanced from the pump, each restarted when it ends.
void BM_StepWithTweens(benchmark::State& state) {
    plat::Application& a = app();
    plat::Tweener tweener(a.clock());
    auto pump = a.pump.scoped([&] { tweener.update(); });
    std::vector<std::shared_ptr<Box>> boxes;
    std::function<void(std::shared_ptr<Box>)> restart = [&](std::shared_ptr<Box> b) {
        std::weak_ptr<Box> w = b;
        tweener.to(b, 0.5, {{"x", b->x > 50 ? 0.0 : 100.0}}, {0, nullptr, [&, w] {
            if (auto s = w.lock()) restart(s);
        }});
    };
    for (int i = 0; i < state.range(0); ++i) {
        boxes.push_back(std::make_shared<Box>());
        restart(boxes.back());
    }
    for (auto _ : state) a.step();
}
BENCHMARK(BM_StepWithTweens)->Arg(10)->Arg(100)->Arg(1000);

// The same paths without a window: posted calls through dispatch and a signal emit.
void BM_SchedulerPostAndDispatch(benchmark::State& state) {
    plat::ManualClock clock;
    plat::Scheduler s(clock);
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) s.post([&] { ++n; });
        clock.advance(33);
        s.dispatch();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SchedulerPostAndDispatch)->Arg(1)->Arg(100);

void BM_SignalEmit(benchmark::State& state) {
    plat::Signal<> sig;
    long n = 0;
    std::vector<plat::Connection> c;
    for (int i = 0; i < state.range(0); ++i) c.push_back(sig.scoped([&] { ++n; }));
    for (auto _ : state) sig.emit();
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(100);

} // namespace
