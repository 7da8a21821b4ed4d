// A course-sized scene at 800 x 480: ~300 textured, lit, fogged meshes (~50k triangles), a few
// pickups and the sky box. Each iteration draws one frame and waits for the GPU (on Mesa's
// software renderer that is the whole cost).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/Application.h"
#include "platform/render3d/SceneRenderer.h"

using namespace plat;
using namespace plat::scene;

namespace {
// A rock: a sphere of rings x segments quads with flat faces.
GeometryPtr rock(int rings, int segments, float radius) {
    auto g = std::make_shared<Geometry>();
    // Ring 0 is the top pole and ring `rings` the bottom one. Segment `segments` comes round to
    // the angle of segment 0, which closes the sphere without wrapping the index.
    auto point = [&](int r, int s) {
        const float th = 3.14159265f * r / rings, ph = 6.2831853f * s / segments;
        return std::array<float, 3>{radius * std::sin(th) * std::cos(ph), radius * std::cos(th), radius * std::sin(th) * std::sin(ph)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::array<float, 3> q[4] = {point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)};
            // The sphere is centred on the origin, so the midpoint of two opposite corners, taken
            // as a vector, points outward through the quad and serves as its normal. The small
            // term added to the length keeps the division below away from zero.
            float n[3] = {(q[0][0] + q[2][0]) / 2, (q[0][1] + q[2][1]) / 2, (q[0][2] + q[2][2]) / 2};
            const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) + 1e-6f;
            // Here `tri` is a corner number, not a triangle number. Corners are repeated instead
            // of shared, six vertices per quad, so that each quad keeps its own normal and looks
            // flat. At the poles two corners coincide, so one of the two triangles there has no
            // area but is still stored.
            for (int tri : {0, 1, 2, 0, 2, 3}) {
                g->positions.insert(g->positions.end(), q[tri].begin(), q[tri].end());
                g->normals.insert(g->normals.end(), {n[0] / len, n[1] / len, n[2] / len});
                // Corners 1 and 2 lie on the next segment, corners 2 and 3 on the next ring. With
                // 9 rings and 10 segments, corner 2 of the first quad gets (1/10, 1/9).
                g->uvs.insert(g->uvs.end(), {float(s + (tri == 1 || tri == 2)) / segments, float(r + (tri >= 2)) / rings});
                g->indices.push_back(static_cast<uint32_t>(g->indices.size()));
            }
        }
    return g;
}

// Squares are 32 pixels wide, 8 by 8 in the image. Pixel (0, 0) has an even sum and takes b; pixel
// (40, 10) gives 1 + 0 and takes a.
ImagePtr checker(uint32_t a, uint32_t b) {
    auto img = std::make_shared<Image>(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) img->setArgb(x, y, ((x / 32 + y / 32) & 1) ? a : b);
    return img;
}

// The scene is built once and nothing in it moves, so the iterations all draw the same view. The
// renderer is declared after the application and is therefore destroyed before it.
void BM_CourseFrame(benchmark::State& state) {
    Options o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    Application app(o);
    std::string err;
    if (!app.init(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    render3d::SceneRenderer renderer;
    renderer.setShadows(state.range(0) != 0);
    if (!renderer.init(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::map<std::string, ImagePtr> pics = {{"a", checker(0xFFC08040, 0xFFA06030)}, {"b", checker(0xFF808080, 0xFF606060)},
                                            {"c", checker(0xFF40A040, 0xFF308030)}, {"pickup", checker(0xFFFFFFFF, 0x00000000)},
                                            {"sky", checker(0xFF80A0FF, 0xFF90B0FF)}};
    // The lookup checks count first because operator[] would insert an empty entry for an unknown
    // name. Both sources hold the map by reference, so it must outlive the last render call.
    renderer.setTextureSource([&](const std::string& n) { return pics.count(n) ? pics[n] : nullptr; });
    renderer.setCubeSource([&](const std::string&) {
        std::array<ImagePtr, 6> f;
        f.fill(pics["sky"]);
        return f;
    });

    Scene scene;
    scene.lights.push_back({{-0.5, -1, 0.5}, 0xFFFDC5, 1, true});
    scene.fog = {true, 25, 1050, 0xcd8a48};
    scene.skyBox = "sky";
    std::vector<MaterialPtr> mats;
    for (const char* t : {"a", "b", "c"}) {
        auto m = std::make_shared<Material>();
        m->textureName = t;
        m->repeat = true;
        m->ambient = 0.6;
        m->specular = 0.2;
        m->ambientColor = 0x666666;
        m->fog = true;
        m->receivesShadows = true;
        mats.push_back(m);
    }
    // Three shared shapes, 300 meshes along 3000 units of course in front of and behind the road.
    std::vector<GeometryPtr> shapes = {rock(9, 10, 30), rock(8, 10, 20), rock(10, 10, 45)};
    size_t triangles = 0;
    for (int i = 0; i < 300; ++i) {
        auto mesh = std::make_shared<Mesh>(shapes[i % 3], mats[i % 3]);
        // The multipliers scatter the rocks repeatably: mesh 100 sits at (100, 0, 340). Since 37
        // and 3000 share no factor, no two of the 300 meshes get the same x.
        mesh->position = {-600.0 + (i * 37) % 3000, -40.0 + (i * 13) % 60, -60.0 + (i * 53) % 700};
        mesh->rotation = {0, double(i * 29 % 360), 0};
        // Adds up the rocks in the scene, whether or not they are in view: 100 each of 180, 160
        // and 200 triangles make 54000. Ground and pickups are not included.
        triangles += shapes[i % 3]->triangleCount();
        scene.addChild(mesh);
    }
    // The ground: one big strip.
    auto ground = std::make_shared<Mesh>(Geometry::box(4000, 40, 800), mats[0]);
    ground->position = {900, -60, 300};
    scene.addChild(ground);
    auto pickup = std::make_shared<Material>();
    pickup->textureName = "pickup";
    pickup->lit = false;
    // Half the squares of the pickup picture have zero alpha, so the material needs blending for
    // them to show what lies behind.
    pickup->alphaBlending = true;
    for (int i = 0; i < 10; ++i) {
        auto b = std::make_shared<Billboard>(pickup, 35, 35);
        b->position = {-200.0 + i * 60, 60, 0};
        scene.addChild(b);
    }
    Camera camera;
    camera.position = {0, 60, -250};
    camera.lookAt = {40, 20, 0};
    camera.nearPlane = 50;
    camera.farPlane = 1500;

    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.render(scene, camera, {0, 0, 800, 480, 480});
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
}
// Argument: shadows on (1) or off (0).
BENCHMARK(BM_CourseFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace
