// The heaviest course the course limits allow: every group of kinds at its limit, all within
// the vehicle's reach from the start (so every body is switched on), loose bodies stacked over
// motorised rollers, and the vehicle ploughing into them from the start signal on. Reports the
// time of one game tick, on average and at its slowest, against the 20.8 ms that a tick and a
// frame share.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchCourse.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "TempDir.h"
#include "TestZip.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "game/level/Level.h"
#include "game/level/creation/CourseLimits.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"


namespace {

// The frames of a run: one game tick each.
constexpr double FRAME_BUDGET_MS = 1000.0 / 48;
// Objects switch their bodies on within 900 world units of the vehicle; the course keeps
// inside that reach of the start.
constexpr double REACH = 880;
// Long enough for the heaps to fall, settle and be ploughed into again after resets.
constexpr int MEASURED_TICKS = 600;
constexpr int MAX_LOADING_FRAMES = 2000;

std::string assetDir() {
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    return TORVEX_BENCH_ASSET_DIR;
}

// The kinds of the arctic environment (the other environments' smashable vehicles would not be
// made there), with the full size each is given.
struct Kind {
    std::string prefix;
    double w, h;
};
const std::vector<Kind> KINDS = {
    {"roller", 40, 40},       {"moving_roller", 40, 40}, {"tipping_board", 120, 10}, {"hanging_board", 100, 10},
    {"car", 40, 14},          {"snowgroomer", 90, 28},   {"container", 40, 40},      {"barrel", 16, 27},
    {"tire", 24, 14},         {"board", 60, 8},          {"death", 40, 10},          {"breakable_wall", 10, 60},
    {"pickup_score", 10, 10}, {"checkp", 10, 10},        {"level_complete", 10, 10},
};

std::string number(double v) { return std::to_string(v); }

std::string entry(const std::string& name, double x, double y, const Kind& k) {
    return "<obj><name>" + name + "</name><pos>" + number(x) + "," + number(y) + ",0</pos><rot>0,0,0</rot><size>" + number(k.w) +
           "," + number(k.h) + ",40</size></obj>\n";
}

// Where the heap lies: in front of the vehicle, on its way.
constexpr double HEAP_X = 400, HEAP_Y = 100;

// Every group at its limit, its kinds taken in turn. Laid out: in rows from the ground up in
// front of the start, as courses stack them (rows beyond the reach stay switched off). Heaped:
// all at one spot, the heaviest the limits allow: the loose bodies burst apart and fall in a
// heap, the pinned ones stay overlapping.
std::string heaviestObjects(bool heaped, int* laid) {
    std::string s = "<objects>\n" + entry("checkp_0", 0, 40, KINDS[13]);
    double x = 80, y = 2, rowHeight = 0;
    *laid = 1;
    for (const CourseLimits::KindGroup& g : CourseLimits::kindGroups()) {
        std::vector<const Kind*> kinds;
        for (const Kind& k : KINDS)
            if (std::find(g.prefixes.begin(), g.prefixes.end(), k.prefix) != g.prefixes.end()) kinds.push_back(&k);
        if (kinds.empty()) continue;
        // The start checkpoint is one of its group.
        const bool holdsStart = std::find(g.prefixes.begin(), g.prefixes.end(), "checkp") != g.prefixes.end();
        for (size_t i = holdsStart ? 1 : 0; i < g.max; ++i) {
            const Kind& k = *kinds[i % kinds.size()];
            if (x + k.w > REACH) {
                x = 80;
                y += rowHeight + 2;
                rowHeight = 0;
            }
            const std::string name = k.prefix + "_" + std::to_string(i);
            s += heaped ? entry(name, HEAP_X, HEAP_Y, k) : entry(name, x + k.w / 2, y + k.h / 2, k);
            x += k.w + 2;
            rowHeight = std::max(rowHeight, k.h);
            ++*laid;
        }
    }
    return s + "</objects>\n";
}

struct Fixture {
    TempDir temp{"limits-bench"}; // the course's zip and the run's data, removed at the end
    std::unique_ptr<HeadlessRun> run;
    std::string error; // why the run is not ready to measure; empty when it is
    int laid = 0;

    explicit Fixture(bool heaped) {
        Debug::enabled = false;
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        if (temp.path().empty()) std::abort();
        const std::vector<TestZip::Item> items = {
            {"h/", "", true},
            {"h/level_H_statics.obj", benchcourse::flatGround(-2000, 4000)},
            {"h/level_H_objs.xml", heaviestObjects(heaped, &laid)},
            {"h/level_H_gfx_ground.obj", "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n"},
        };
        if (!TestZip::write(items, temp.path() + "/course.zip")) {
            error = "cannot write the bench course in " + temp.path();
            return;
        }
        auto data = std::make_shared<LevelData>();
        data->id = "H";
        data->environment = "arctic";
        data->materialGroups = {"levels/h/level_H_gfx_ground.obj"};
        data->zipPath = "course/course.zip";
        LevelData::selectedLevel = data;
        HeadlessRun::Settings s;
        s.maxTicks = 100000000;
        s.maxLoadingFrames = MAX_LOADING_FRAMES;
        s.mounts.push_back({"course/", temp.path()});
        s.mounts.push_back({"assets/", assetDir()});
        s.dataDir = temp.path();
        // Back to the start every 150 ticks, so the vehicle keeps ploughing into the heaps.
        if (!s.inputs.parse(benchcourse::ploughScript(100000), &error)) return;
        run = std::make_unique<HeadlessRun>(s);
        // A course the limits refuse ends the run: say so.
        if (error = benchcourse::build(*run); !error.empty()) return;
    }
    ~Fixture() {
        run.reset();
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        LevelData::resetForTests();
    }
};

// From the frame after the course is built: the bodies fall and settle while the run waits for
// its countdown, and the vehicle drives into them from the start signal on.
void BM_HeaviestCourseTick(benchmark::State& state) {
    const bool heaped = state.range(0) != 0;
    state.SetLabel(heaped ? "heaped" : "laid out");
    Fixture f(heaped);
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    using Clock = std::chrono::steady_clock;
    double total = 0, slowestSettling = 0, slowestDriving = 0;
    for (auto _ : state) {
        const bool driving = f.run->game().hasStarted();
        const auto t0 = Clock::now();
        if (!f.run->frame()) {
            state.SkipWithError(("the run ended: " + f.run->brokenReason()).c_str());
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.SetIterationTime(ms / 1000);
        double& slowest = driving ? slowestDriving : slowestSettling;
        slowest = std::max(slowest, ms);
        total += ms;
    }
    b2World* world = f.run->game().getLevel()->getWorld();
    int bodies = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) bodies += b->IsEnabled() && b->GetType() != b2_staticBody;
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["objects"] = f.laid;
    state.counters["moving_bodies"] = bodies;
    state.counters["contacts"] = world->GetContactCount();
    state.counters["tick_ms"] = total / n;
    state.counters["budget_share"] = total / n / FRAME_BUDGET_MS;
    state.counters["slowest_settling_ms"] = slowestSettling;
    state.counters["slowest_driving_ms"] = slowestDriving;
}

} // namespace

BENCHMARK(BM_HeaviestCourseTick)->ArgName("heaped")->Arg(0)->Arg(1)->Iterations(MEASURED_TICKS)->UseManualTime()->Unit(benchmark::kMillisecond);
