// What the run's effects cost a frame at 800 x 480 on the software renderer: a plain ground
// with the effects at their fullest (the parked puff pool, all snow flakes, the ribbon at
// its 20 triangles) against the same frame without them, and the effect manager's
// own update.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include "game/GraphicsComponents.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "platform/core/Application.h"
#include "platform/render3d/SceneRenderer.h"

using namespace plat;
using plat::scene::Vec3;

namespace {

ImagePtr blob() {
    auto img = std::make_shared<Image>(128, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            const int dx = x % 32 - 16, dy = y - 16;
            img->setArgb(x, y, dx * dx + dy * dy < 200 ? 0xC0E0D0B0u : 0);
        }
    return img;
}

struct Drive {
    std::shared_ptr<scene::Scene> scene = std::make_shared<scene::Scene>();
    GraphicsComponents holder;
    ChaseCamera chase;
    std::unique_ptr<FXManager> fx;
    std::shared_ptr<scene::Node> car = std::make_shared<scene::Node>();
    int tick = 0;
    bool dust;

    explicit Drive(bool effects, const char* environment = "arctic", bool dust = true) : dust(dust) {
        holder.setScene(scene);
        holder.camera = &chase;
        auto groundMat = std::make_shared<scene::Material>();
        groundMat->color = 0xC09060;
        auto ground = std::make_shared<scene::Mesh>(scene::Geometry::box(4000, 200, 400), groundMat);
        ground->position = {0, -100, 0};
        scene->addChild(ground);
        scene->lights.push_back({{-0.5, -1, 0.5}, 0xFFFDC5, 1, false});
        car->name = ChaseCamera::VEHICLE_NAME;
        car->position = {-1000, 15, 0};
        chase.setCamTarget(car);
        if (effects) {
            fx = std::make_unique<FXManager>(&holder, environment);
            fx->makeParticles();
        }
        for (int i = 0; i < 100; ++i) step();
    }
    void step() {
        car->position.x += 6;
        if (fx) {
            fx->onVehicleTrailUpdate(5, car->position, true, tick);
            if (dust)
                for (double z : {-18.0, 18.0}) fx->spawnDustParticleAt({car->position.x - 25, 2, z});
            fx->update(0, tick);
        }
        chase.update();
        ++tick;
    }
};

void BM_RunFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    Application app(o);
    std::string err;
    if (!app.init(&err)) return state.SkipWithError(err.c_str());
    render3d::SceneRenderer renderer;
    renderer.setShadows(false);
    if (!renderer.init(&err)) return state.SkipWithError(err.c_str());
    const ImagePtr pic = blob();
    renderer.setTextureSource([&](const std::string&) { return pic; });
    static const char* env[] = {"desert", "arctic", "desert", "arctic"};
    Drive drive(state.range(0) != 0, env[state.range(0)], state.range(0) < 3);
    auto frame = [&] {
        drive.step();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.render(*drive.scene, *drive.chase.camera(), {0, 0, 800, 480, 480});
        glFinish();
    };
    // The first frames compile the shader variants the effects need (a few hundred ms on the
    // software renderer): once per run, not per frame.
    for (int i = 0; i < 20; ++i) frame();
    for (auto _ : state) frame();
    state.counters["draws"] = renderer.stats().drawCalls;
}
// 0: none; 1: arctic (snow puffs and flakes); 2: desert dust; 3: arctic flakes only.
BENCHMARK(BM_RunFrame)->ArgName("effects")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EffectsUpdate(benchmark::State& state) {
    Drive drive(true);
    for (auto _ : state) drive.step();
}
BENCHMARK(BM_EffectsUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
