// Game ticks of a headless run with the vehicle and 40 loose crates, and the run's whole
// frame against a bare physics step of the same world.
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchCourse.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "TempDir.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"
#include "game/level/objects/LevelObject.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

namespace {

// A loose box that follows the base rules: switched on near the vehicle, mesh from body.
class Crate : public LevelObject {
public:
    void setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override {
        LevelObject::setup(p, rot, size, world, factory);
        body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = 8, .h = 8, .density = 0.5});
        mesh = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::box(16, 16, 16), factory->getDefaultDynamicMaterial());
    }
};

// The countdown takes about 100 frames.
constexpr int MAX_COUNTDOWN_FRAMES = 1000;

struct Fixture {
    TempDir temp{"bench"}; // the course's zip and the run's data, removed at the end
    std::unique_ptr<HeadlessRun> run;
    std::string error; // why the run is not ready to measure; empty when it is

    Fixture() {
        Debug::enabled = false;
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        if (temp.path().empty()) std::abort();
        // The vehicle is sent back every 150 ticks and never gets far; the ground stays inside
        // the course limits.
        const std::string statics = benchcourse::flatGround(-1000, 20000);
        const std::string objs = "<objects><obj><name>checkp_1</name><pos>0,40,0</pos><rot>0,0,0</rot><size>1,1,1</size></obj></objects>";
        int err = 0;
        zip_t* z = zip_open((temp.path() + "/course.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        zip_file_add(z, "b/level_B_statics.obj", zip_source_buffer(z, statics.data(), statics.size(), 0), 0);
        zip_file_add(z, "b/level_B_objs.xml", zip_source_buffer(z, objs.data(), objs.size(), 0), 0);
        zip_close(z);

        auto data = std::make_shared<LevelData>();
        data->id = "B";
        data->environment = "desert";
        data->zipPath = "course/course.zip";
        LevelData::selectedLevel = data;
        HeadlessRun::Settings s;
        s.maxTicks = 100000000;
        s.mounts.push_back({"course/", temp.path()});
        s.dataDir = temp.path();
        // Back to the start every 150 ticks, so the vehicle keeps ploughing into the piles.
        if (!s.inputs.parse(benchcourse::ploughScript(3000000), &error)) return;
        run = std::make_unique<HeadlessRun>(s);
        if (error = benchcourse::build(*run); !error.empty()) return;

        // Four piles of ten crates along the road, all within reach of the vehicle.
        Level& level = *run->game().getLevel();
        for (int i = 0; i < 40; ++i) {
            auto crate = std::make_shared<Crate>();
            plat::scene::Vec3 p{150.0 + (i / 10) * 120.0 + (i % 2) * 17.0, 9.0 + (i % 10) * 17.0, 0};
            crate->setup(p, {}, {16, 16, 16}, level.getWorld(), level.getFactory());
            crate->setNameID("crate");
            level.addObject(crate);
            crate->setPos(p);
            crate->reset(nullptr);
        }
        for (int i = 0; !run->game().hasStarted(); ++i) {
            if (i == MAX_COUNTDOWN_FRAMES || !run->frame()) {
                error = "the run did not start within " + std::to_string(MAX_COUNTDOWN_FRAMES) + " frames";
                return;
            }
        }
    }
    ~Fixture() {
        run.reset();
        LevelData::resetForTests();
    }
};

void BM_GameTicks(benchmark::State& state) {
    Fixture f;
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    for (auto _ : state) f.run->frame();
    state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameTicks)->Unit(benchmark::kMicrosecond);

void BM_RunFrameVsBareStep(benchmark::State& state) {
    Fixture f;
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    b2World* world = f.run->game().getLevel()->getWorld();
    using Clock = std::chrono::steady_clock;
    double frameNs = 0, stepNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.run->frame();
        const auto t1 = Clock::now();
        world->Step(static_cast<float>(Level::TIME_STEP * Config::simulationSpeed), 8, 8);
        const auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        stepNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameNs / n / 1000;
    state.counters["bare_step_us"] = stepNs / n / 1000;
    state.counters["frame_over_step"] = stepNs > 0 ? frameNs / stepNs : 0;
}
BENCHMARK(BM_RunFrameVsBareStep)->Unit(benchmark::kMicrosecond);

} // namespace
