/*
 * Draws the effects and checks the pixels that come out. The first two tests register small
 * striped pictures under a texture name, build sprites or a ribbon on a material of that name,
 * draw, and compare the colour at a world position. The last one drives a box through a real
 * course with FXManager and ChaseCamera, then draws the same moment with and without the trail.
 * Pixel reads show the latest draw, so a change to the scene needs another draw() before it can be
 * checked.
 */
#include <cstdlib>

#include "CourseScene.h"
#include "FxRenderFixture.h"
#include "game/GraphicsComponents.h"
#include "game/fx/AnimatedSprite3D.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "game/fx/Particle.h"
#include "game/fx/TireTrail.h"
#include "platform/image/ImageCodec.h"
#include "RequireAssets.h"

using namespace plat;
using plat::scene::Vec3;

namespace {

ImagePtr stripes(int w, int h, const std::vector<uint32_t>& colours, bool across) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division splits the side evenly and stays in range: with 4 colours over 64
            // columns, column 16 gives 1 and column 63 gives 3.
            const size_t i = across ? size_t(x) * colours.size() / w : size_t(y) * colours.size() / h;
            img->setArgb(x, y, colours[i]);
        }
    return img;
}

scene::MaterialPtr unlitBlended(const std::string& texture) {
    auto m = std::make_shared<scene::Material>();
    m->textureName = texture;
    // Unlit, so the texture's colour can be compared directly, with no shading to allow for.
    m->lit = false;
    m->alphaBlending = true;
    return m;
}

} // namespace

class EffectsRenderTest : public FxRenderFixture {};

TEST_F(EffectsRenderTest, SpritesOfOneMaterialShowTheirOwnCellsOfTheStrip) {
    pictures["strip"] = stripes(64, 16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}, true);
    auto m = unlitBlended("strip");
    const Px want[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    std::vector<std::shared_ptr<AnimatedSprite3D>> sprites;
    for (int f = 0; f < 4; ++f) {
        auto s = std::make_shared<AnimatedSprite3D>(m, 40, 40, 4);
        // Centres 60 apart with sprites 40 wide leave gaps of 20, so a sample at a centre meets
        // one sprite only.
        s->position = {-90.0 + 60 * f, 0, 0};
        s->updateUVs(f);
        scene.addChild(s);
        sprites.push_back(s);
    }
    draw();
    for (int f = 0; f < 4; ++f) EXPECT_TRUE(near(atWorld({-90.0f + 60 * f, 0, 0}), want[f])) << "frame " << f;

    // A puff moves on through the strip as it ages, drawn the same way.
    auto puff = std::make_shared<Particle>(m, 40, 4);
    // The puff takes this sprite's place at x = -90; with both there the sample could show either.
    scene.root->removeChild(sprites[0].get());
    scene.addChild(puff);
    puff->position = {-90, 0, 0};
    for (int i = 0; i < 10; ++i) puff->update(0, 0);
    draw();
    EXPECT_TRUE(near(atWorld({-90, 0, 0}), want[2])) << "the third frame after 10 updates";
    for (int i = 0; i < 20; ++i) puff->update(0, 0);
    draw();
    EXPECT_TRUE(near(atWorld({-90, 0, 0}), want[3])) << "the last frame, held";
}

TEST_F(EffectsRenderTest, RibbonShowsThePicturesNewestRowAtItsNewEndFromBothSides) {
    // Top half red (the newest end of the picture), bottom half blue.
    pictures["ribbon"] = stripes(16, 64, {0xFFFF0000, 0xFF0000FF}, false);
    auto m = unlitBlended("ribbon");
    m->bothSides = true;
    auto trail = std::make_shared<TireTrail>(m);
    scene.addChild(trail);
    double x = -150;
    // 150 units from the trail's starting point at the origin, so this already lays the first
    // edge.
    trail->onTireUpdate({x, 0, 0}, true);
    for (int i = 0; i < 5; ++i) trail->onTireUpdate({x += 25, 0, 0}, true);
    // 35 calls x 0.03 = 1.05, enough to take the rows laid so far past the 0.96 limit and into the
    // blue half.
    for (int i = 0; i < 35; ++i) trail->onTireUpdate({x, 0, 0}, true); // standing: only ages
    for (int i = 0; i < 5; ++i) trail->onTireUpdate({x += 25, 0, 0}, true);
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "from behind" : "from the front");
        camera.position = {0, 0, behind ? 250.0 : -250.0};
        draw();
        EXPECT_TRUE(near(atWorld({float(x - 12), 0, 0}), {255, 0, 0}, 40)) << "new end";
        // x ends at 100, so this samples -87, between the edges at -100 and -75 from before the
        // wait. The new end is sampled at 88, between 75 and 100.
        EXPECT_TRUE(near(atWorld({float(x - 25 * 7 - 12), 0, 0}), {0, 0, 255}, 40)) << "old end";
        EXPECT_TRUE(near(atWorld({float(x - 12), 20, 0}), {0, 0, 0})) << "16 units high";
    }
}

// A stretch of a real course with the effects of a short drive over it, kept as pictures
// (fx_desert.png, fx_arctic.png in the test's folder) for looking at.
TEST_F(EffectsRenderTest, DriveOverARealCourseLeavesTrailAndSnow) {
    const char* dir = std::getenv("TORVEX_ASSET_DIR");
    std::string err;
    for (const char* environment : {"desert", "arctic"}) {
        SCOPED_TRACE(environment);
        CourseScene course;
        if (!dir || !course.load(dir, "D05", &err)) TORVEX_REQUIRE_ASSETS(err);
        course.connect(*renderer);
        scene = std::move(course.scene);
        GraphicsComponents holder;
        // The scene is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; the default one would delete an object that was not allocated on its own.
        holder.setScene(std::shared_ptr<scene::Scene>(&scene, [](scene::Scene*) {}));
        ChaseCamera chase;
        chase.camera()->nearPlane = 50;
        chase.camera()->farPlane = 1500;
        holder.camera = &chase;
        FXManager fx(&holder, environment);
        fx.makeParticles();

        // A box for the car, driven along the ground towards the course's focus.
        auto body = std::make_shared<scene::Mesh>(scene::Geometry::box(60, 20, 30), colourMaterial(0xC03020, true));
        body->name = ChaseCamera::VEHICLE_NAME;
        scene.addChild(body);
        chase.setCamTarget(body);
        const Vec3 focus = course.camera.lookAt;
        body->position = {focus.x - 400, focus.y + 15, 0};
        chase.reset(nullptr);
        // Lets the camera settle first: 120 steps leave about 0.2% of the height gap, where y is
        // the slowest axis.
        for (int i = 0; i < 120; ++i) chase.update();
        for (int t = 0; t < 80; ++t) {
            // 80 steps of 5 bring the box from 400 left of the focus to the focus. An edge needs
            // more than 20 units, so one is laid about every fifth tick.
            body->position.x += 5;
            fx.onVehicleTrailUpdate(5, body->position, true, t);
            if (t % 2 == 0)
                for (double z : {-18.0, 18.0}) fx.spawnDustParticleAt({body->position.x - 25, focus.y + 2, z});
            fx.update(0, t);
            chase.update();
        }
        // draw() uses the fixture's camera, so the pose the chase camera reached has to be copied
        // over.
        camera.position = chase.camera()->position;
        camera.lookAt = chase.camera()->lookAt;
        camera.nearPlane = 50;
        camera.farPlane = 1500;
        fx.trail(5)->visible = false;
        draw();
        // Copied out now, because the next draw replaces the pixels that at() reads.
        const std::vector<Px> plain = [&] {
            std::vector<Px> v;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) v.push_back(at(x, y));
            return v;
        }();
        fx.trail(5)->visible = true;
        draw();
        save(std::string("fx_") + environment + ".png");
        int changed = 0;
        // Nothing is updated between the two draws and only the trail's visibility differs, so the
        // count measures the trail; snow is in both pictures.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) changed += near(at(x, y), plain[size_t(y) * W + x], 8) ? 0 : 1;
        EXPECT_GT(changed, W * H / 100) << "the effects show";
    }
}
