#include <GLES3/gl3.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/display/Shape.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudSprite.h"
#include "platform/render3d/GpuTextureCache.h"
#include "platform/render3d/View3DSlot.h"
#include "platform/stage/StageFrame.h"

using namespace plat;
using namespace plat::scene;

namespace {
constexpr Px BLACK{0, 0, 0}, RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255};

int brightness(Px p) { return (p.r + p.g + p.b) / 3; }

// A white lit floor 600 wide with its top at y = 0 that takes shadows.
void addShadowedFloor(Scene& scene) {
    auto floorMat = colourMaterial(0xFFFFFF, true);
    floorMat->ambient = 0.4;
    floorMat->receivesShadows = true;
    scene.addChild(meshAt(Geometry::box(600, 10, 600), floorMat, {0, -5, 0}));
}

ImagePtr picture(int w, int h, std::initializer_list<uint32_t> argbRowsTopDown) {
    auto img = std::make_shared<Image>(w, h);
    auto it = argbRowsTopDown.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->setArgb(x, y, *it++);
    return img;
}

MaterialPtr textured(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->textureName = name;
    m->lit = false;
    return m;
}
} // namespace

class SceneRendererTest : public RenderFixture {};

TEST_F(SceneRendererTest, LitCubeShowsFacesByTheirAngleToTheLight) {
    // Seen from the front, above and the left: front (-z), top (+y) and left (-x) faces.
    camera.position = {-150, 150, -250};
    scene.lights.push_back({{-0.5, -1, 0.5}, 0xFFFFFF, 1, false});
    auto m = colourMaterial(0xFFFFFF, true);
    m->ambient = 0.5;
    scene.addChild(meshAt(Geometry::box(100, 100, 100), m, {0, 0, 0}));
    draw(0x000080);

    // Light comes from above, the right and the camera's side.
    const int top = brightness(atWorld({0, 50, 0})), front = brightness(atWorld({0, 0, -50})),
              left = brightness(atWorld({-50, 0, 0}));
    EXPECT_GT(top, front + 20);
    EXPECT_GT(front, left + 20);
    EXPECT_NEAR(left, 128, 12) << "a face turned away keeps only the ambient share";
    EXPECT_NEAR(top, 128 + 127 * 0.816, 12);
    EXPECT_TRUE(near(at(2, 2), {0, 0, 128}, 2)) << "the background stays";
}

TEST_F(SceneRendererTest, PointLightLightsEachFaceTowardsItselfWhenNoDirectionalLightIs) {
    struct Case {
        const char* what;
        Vec3 at;
        bool directionalToo;
        int top, left; // brightness, 128 being the ambient share alone
    };
    const Case cases[] = {
        {"above", {0, 300, 0}, false, 255, 128},
        {"to the left", {-300, 0, 0}, false, 128, 255},
        {"a directional light wins", {-300, 0, 0}, true, 232, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = Scene();
        camera.position = {-150, 150, -250};
        scene.pointLights.push_back({c.at, 0xFFFFFF, 1});
        if (c.directionalToo) scene.lights.push_back({{-0.5, -1, 0.5}, 0xFFFFFF, 1, false});
        auto m = colourMaterial(0xFFFFFF, true);
        m->ambient = 0.5;
        m->specular = 0;
        scene.addChild(meshAt(Geometry::box(100, 100, 100), m, {0, 0, 0}));
        draw(0x000080);
        EXPECT_NEAR(brightness(atWorld({0, 50, 0})), c.top, 14);
        EXPECT_NEAR(brightness(atWorld({-50, 0, 0})), c.left, 14);
    }
}

TEST_F(SceneRendererTest, CameraLookingAlongZHasXToTheRightAndYUp) {
    struct Case {
        float x, y;
        bool right, up;
    } cases[] = {{80, 60, true, true}, {-80, 60, false, true}, {80, -60, true, false}, {-80, -60, false, false}};
    for (const Case& c : cases) {
        scene = Scene();
        scene.addChild(meshAt(facingSquare(30), colourMaterial(0xFFFFFF), {c.x, c.y, 0}));
        draw();
        const int px = c.right ? W * 3 / 4 : W / 4, py = c.up ? H / 4 : H * 3 / 4;
        int lit = 0;
        for (int y = py - H / 4; y < py + H / 4; ++y)
            for (int x = px - W / 4; x < px + W / 4; ++x) lit += near(at(x, y), WHITE) ? 1 : 0;
        EXPECT_GT(lit, 100) << c.x << "," << c.y;
    }
}

TEST_F(SceneRendererTest, CastersShadowReceiversUnderTheLight) {
    camera.position = {0, 300, -300};
    camera.lookAt = {0, 0, 0};
    struct Case {
        bool lightCasts, floorReceives, boxCasts, shadowed;
    } cases[] = {{true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
    int openFloor = -1;
    for (const Case& c : cases) {
        scene = Scene();
        scene.lights.push_back({{0, -1, 0}, 0xFFFFFF, 1, c.lightCasts});
        auto floorMat = colourMaterial(0xFFFFFF, true);
        floorMat->ambient = 0.4;
        floorMat->receivesShadows = c.floorReceives;
        auto floor = meshAt(Geometry::box(600, 10, 600), floorMat, {0, -5, 0});
        scene.addChild(floor);
        auto box = meshAt(Geometry::box(60, 60, 60), colourMaterial(0xFF0000, true), {0, 100, 0});
        box->castsShadows = c.boxCasts;
        scene.addChild(box);
        draw();
        // Straight under the box (seen past its side) against open floor.
        const int under = brightness(atWorld({0, 0, 20})), open = brightness(atWorld({150, 0, 20}));
        if (c.shadowed)
            EXPECT_LT(under, open - 60) << "shadow under the box";
        else
            EXPECT_NEAR(under, open, 4) << c.lightCasts << c.floorReceives << c.boxCasts;
        // The floor does not shadow itself.
        if (openFloor < 0) openFloor = open;
        EXPECT_NEAR(open, openFloor, 3);
    }
}

// A frame may gather the view and draw its shadows before it clears the window: the view then
// looks as when drawn in one go, and a camera moved in between is drawn from where it is now.
TEST_F(SceneRendererTest, AViewPreparedBeforeTheClearDrawsAsOneDrawnInOneGo) {
    camera.position = {0, 300, -300};
    camera.lookAt = {0, 0, 0};
    scene.lights.push_back({{0.3, -1, 0.2}, 0xFFFFFF, 1, true});
    addShadowedFloor(scene);
    auto box = meshAt(Geometry::box(60, 60, 60), colourMaterial(0xFF0000, true), {0, 100, 0});
    scene.addChild(box);
    auto picture = [&] {
        std::vector<int> px;
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3) {
                const Px p = at(x, y);
                px.insert(px.end(), {p.r, p.g, p.b});
            }
        return px;
    };
    auto shadowed = [&] { return brightness(atWorld({0, 0, 20})) < brightness(atWorld({150, 0, 20})) - 60; };
    const render3d::Viewport vp{0, 0, W, H, H};
    draw();
    const std::vector<int> inOneGo = picture();
    ASSERT_TRUE(shadowed());
    renderer->prepare(scene, camera, vp);
    draw(); // clears the window, then draws what was prepared
    EXPECT_EQ(picture(), inOneGo);

    renderer->prepare(scene, camera, vp);
    camera.position.x = 120;
    camera.lookAt.x = 120;
    draw();
    const std::vector<int> moved = picture();
    EXPECT_NE(moved, inOneGo);
    draw();
    EXPECT_EQ(moved, picture()) << "drawn from the camera's new place";
    EXPECT_TRUE(shadowed());
}

// The course's casters are kept in a map of their own between frames: what moves, what stops
// and what moves again after standing, and a camera that travels past the kept map, all shadow
// where they are in each frame and nowhere else.
TEST_F(SceneRendererTest, ShadowsFollowEachFrameWhatMovesAndWhatStands) {
    scene.lights.push_back({{0, -1, 0}, 0xFFFFFF, 1, true});
    auto floorMat = colourMaterial(0xFFFFFF, true);
    floorMat->ambient = 0.4;
    floorMat->receivesShadows = true;
    scene.addChild(meshAt(Geometry::box(4000, 10, 800), floorMat, {0, -5, 0}));
    auto standing = meshAt(Geometry::box(40, 40, 40), colourMaterial(0xFF0000, true), {-150, 100, -100});
    auto moving = meshAt(Geometry::box(40, 40, 40), colourMaterial(0xFF0000, true), {-240, 100, 100});
    auto far = meshAt(Geometry::box(40, 40, 40), colourMaterial(0xFF0000, true), {1400, 100, -100});
    scene.addChild(standing);
    scene.addChild(moving);
    scene.addChild(far);
    auto look = [&](float x) {
        camera.position = {x, 300, -300};
        camera.lookAt = {x, 0, 0};
    };
    // Straight under a box (seen below it), and the open floor beside it.
    auto shadowed = [&](glm::vec3 box) {
        const int under = brightness(atWorld({box.x, 0, box.z + 12})), open = brightness(atWorld({box.x + 50, 0, box.z + 12}));
        return under < open - 60;
    };
    look(0);
    for (int frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        const float x = -240.0f + 80.0f * static_cast<float>(frame);
        moving->position.x = x;
        draw();
        EXPECT_TRUE(shadowed({-150, 0, -100})) << "the standing box";
        EXPECT_TRUE(shadowed({x, 0, 100})) << "the moving box where it is now";
        if (frame > 0) {
            EXPECT_FALSE(shadowed({x - 80, 0, 100})) << "nor where it was";
        }
    }
    // The box that stood for several frames moves once, and stands again.
    standing->position.x = 150;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        draw();
        EXPECT_TRUE(shadowed({150, 0, -100}));
        EXPECT_FALSE(shadowed({-150, 0, -100}));
    }
    // The camera travels well past the light's box: the boxes there shadow too.
    look(700);
    draw();
    look(1400);
    draw();
    EXPECT_TRUE(shadowed({1400, 0, -100}));
}

// A receiver that no caster lies over, seen along the beam, is drawn without the shadow lookup
// and looks as lit floor does; once a caster moves over it, or stands there, it shadows again.
TEST_F(SceneRendererTest, OnlyReceiversUnderACasterLookTheShadowUp) {
    camera.position = {0, 300, -300};
    camera.lookAt = {0, 0, 0};
    scene.lights.push_back({{0, -1, 0}, 0xFFFFFF, 1, true});
    auto floorMat = colourMaterial(0xFFFFFF, true);
    floorMat->ambient = 0.4;
    floorMat->receivesShadows = true;
    for (double x : {-200, 200}) { // two floor tiles that cast nothing, as the road's ground
        auto tile = meshAt(Geometry::box(200, 10, 200), floorMat, {x, -5, 0});
        tile->castsShadows = false;
        scene.addChild(tile);
    }
    auto boxMat = colourMaterial(0xFF0000, true);
    boxMat->receivesShadows = false;
    auto box = meshAt(Geometry::box(60, 60, 60), boxMat, {-200, 100, 0});
    scene.addChild(box);
    // Under the box (seen past its side) against the open tile beside it.
    auto shadowedAt = [&](float x) { return brightness(atWorld({x, 0, 20})) < brightness(atWorld({x + 70, 0, 20})) - 60; };
    draw();
    EXPECT_EQ(renderer->stats().shadowedDraws, 1) << "only the tile under the box";
    EXPECT_TRUE(shadowedAt(-200));
    EXPECT_FALSE(shadowedAt(200));
    EXPECT_NEAR(brightness(atWorld({200, 0, 20})), brightness(atWorld({-130, 0, 20})), 3) << "lit floor either way";
    box->position.x = 200;
    for (int frame = 0; frame < 6; ++frame) { // moving, then standing
        SCOPED_TRACE(frame);
        draw();
        EXPECT_EQ(renderer->stats().shadowedDraws, 1);
        EXPECT_TRUE(shadowedAt(200));
        EXPECT_FALSE(shadowedAt(-200));
    }
}

TEST_F(SceneRendererTest, AShadowStandInCastsInsteadOfTheGeometry) {
    camera.position = {0, 300, -300};
    camera.lookAt = {0, 0, 0};
    scene.lights.push_back({{0, -1, 0}, 0xFFFFFF, 1, true});
    addShadowedFloor(scene);
    // A small box whose stand-in is wide: the shadow has the stand-in's size.
    auto box = meshAt(Geometry::box(20, 20, 20), colourMaterial(0xFF0000, true), {0, 100, 0});
    box->shadowGeometry = Geometry::box(240, 20, 60);
    scene.addChild(box);
    draw();
    const int open = brightness(atWorld({200, 0, 20}));
    EXPECT_LT(brightness(atWorld({80, 0, 0})), open - 60) << "under the stand-in, beside the box";
    EXPECT_NEAR(brightness(atWorld({0, 0, 60})), open, 4) << "past the stand-in's depth";
}

TEST_F(SceneRendererTest, ShadowLightOnlyCastsShadowsOnUnlitSurfaces) {
    // The light is kept out of the lights: nothing is lit by it, but receivers show its shadows,
    // also with a smaller depth bias.
    camera.position = {0, 300, -300};
    camera.lookAt = {0, 0, 0};
    for (double epsilon : {1.0, 0.25}) {
        scene = Scene();
        scene.shadowLight = plat::scene::DirectionalLight{{-0.5, -1, 0.5}, 0xFFFDC5, 1, true, epsilon};
        auto floorMat = colourMaterial(0xC0C0C0, true);
        floorMat->receivesShadows = true;
        scene.addChild(meshAt(Geometry::box(600, 10, 600), floorMat, {0, -5, 0}));
        auto box = meshAt(Geometry::box(60, 60, 60), colourMaterial(0xFF0000, true), {0, 100, 0});
        scene.addChild(box);
        draw();
        // The light travels towards -x and +z: so does the shadow.
        const int open = brightness(atWorld({150, 0, -150}));
        EXPECT_NEAR(open, 0xC0, 3) << "not lit: the surface keeps its own colour";
        EXPECT_LT(brightness(atWorld({-50, 0, 50})), open - 40) << "shadow of the box, epsilon " << epsilon;
        EXPECT_TRUE(near(atWorld({0, 130, 0}), RED, 3)) << "the caster itself is not lit either";
    }
}

TEST_F(SceneRendererTest, WaterReflectsMoreTowardsGrazingAngles) {
    std::array<ImagePtr, 6> faces;
    faces.fill(std::make_shared<Image>(4, 4, 0xFF0000FF));
    cubes["water_sky"] = faces;
    auto m = colourMaterial(0xFF0000);
    m->environmentMap = "water_sky";
    m->environmentStrength = 0.8;
    struct Case {
        Vec3 eye;
        bool water;
        int minBlue, maxBlue;
    } cases[] = {{{0, 400, -1}, true, 40, 90}, {{0, 20, -400}, true, 150, 200}, {{0, 20, -400}, false, 195, 212}};
    for (const Case& c : cases) {
        scene = Scene();
        if (c.water) m->water = WaterMethod{};
        else m->water.reset();
        auto plane = meshAt(Geometry::plane(2000, 2000), m, {0, 0, 0});
        plane->rotation.x = 90; // facing up
        scene.addChild(plane);
        camera.position = c.eye;
        camera.lookAt = {0, 0, 0};
        draw();
        const Px p = at(W / 2, H / 2);
        EXPECT_GE(p.b, c.minBlue) << c.eye.y << " water " << c.water;
        EXPECT_LE(p.b, c.maxBlue) << c.eye.y << " water " << c.water;
    }
}

TEST_F(SceneRendererTest, WaterMovesOnlyWithTheCallersTimeAndOffsets) {
    // A ruffled normal map: the picture shifts when its offsets move.
    auto bumps = std::make_shared<Image>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) bumps->setArgb(x, y, 0xFF000000u | ((x * 16u) << 16) | ((y * 16u) << 8) | 0x80u);
    pictures["bumps"] = bumps;
    scene.lights.push_back({{-0.5, -1, 0.5}, 0xFFFFFF, 1, false});
    struct Case {
        const char* normalMap;
        bool moveOffsets;
        double advance;
        bool changes;
    } cases[] = {{"", false, 0, false}, {"", false, 1.0, true}, {"bumps", false, 1.0, false}, {"bumps", true, 0, true}};
    for (const Case& c : cases) {
        scene.root = std::make_shared<Node>();
        auto m = colourMaterial(0x2060A0, true);
        m->ambient = 0.3;
        m->specular = 0.9;
        m->gloss = 90;
        m->water = WaterMethod{};
        m->water->normalMap = c.normalMap;
        auto plane = meshAt(Geometry::plane(2000, 2000, 25, 6), m, {0, 0, 0});
        plane->rotation.x = 90;
        scene.addChild(plane);
        camera.position = {0, 150, -300};
        camera.lookAt = {0, 0, 100};
        draw();
        std::vector<Px> before;
        for (int x = 10; x < W; x += 20) before.push_back(at(x, H / 2 + 30));
        draw();
        int same = 0;
        for (int i = 0, x = 10; x < W; x += 20, ++i) same += near(at(x, H / 2 + 30), before[i], 0);
        EXPECT_EQ(same, static_cast<int>(before.size())) << "a frame without time passing draws the same water";
        renderer->advance(c.advance);
        if (c.moveOffsets) m->water->offsets[0][0] += 0.3, m->water->offsets[1][1] += 0.2;
        draw();
        int changed = 0;
        for (int i = 0, x = 10; x < W; x += 20, ++i) changed += !near(at(x, H / 2 + 30), before[i], 1);
        EXPECT_EQ(changed > 0, c.changes) << c.normalMap << " offsets " << c.moveOffsets << " advance " << c.advance;
    }
}

// Water lays its depth before anything else is drawn: what it covers stays hidden, what stands
// out of it shows, and whatever shows through its holes still does.
TEST_F(SceneRendererTest, WaterHidesWhatLiesBeneathItButNotWhatShowsThroughIt) {
    pictures["holed"] = picture(2, 1, {0x00FFFFFF, 0xFFFFFFFF});
    pictures["cut"] = picture(2, 1, {0x33FFFFFF, 0xFFFFFFFF});
    struct Case {
        const char* texture;
        double alphaThreshold, alpha;
        Px left, right; // over the sunken box, where the water's picture may have a hole, and not
    } cases[] = {{"", 0, 1, BLUE, BLUE},
                 {"holed", 0, 1, RED, BLUE},
                 {"cut", 0.5, 1, RED, BLUE},
                 {"", 0, 0.5, {128, 0, 127}, {128, 0, 127}}};
    for (const Case& c : cases) {
        scene = Scene();
        scene.addChild(meshAt(Geometry::box(380, 40, 380), colourMaterial(0xFF0000), {0, -40, 0}));
        scene.addChild(meshAt(Geometry::box(60, 100, 60), colourMaterial(0x00FF00), {150, 0, 0}));
        auto m = *c.texture ? textured(c.texture) : colourMaterial(0x0000FF);
        if (*c.texture) m->color = 0x0000FF;
        m->alphaThreshold = c.alphaThreshold;
        m->alpha = c.alpha;
        m->water = WaterMethod{};
        auto water = meshAt(Geometry::plane(400, 400), m, {0, 0, 0});
        water->rotation.x = 90; // facing up
        scene.addChild(water);
        camera.position = {0, 600, -1};
        camera.lookAt = {0, 0, 0};
        draw();
        EXPECT_TRUE(near(atWorld({-150, 0, 0}), c.left)) << c.texture << " alpha " << c.alpha;
        EXPECT_TRUE(near(atWorld({150, 0, 100}), c.right))
            << "the water's own picture, " << c.texture << " alpha " << c.alpha;
        EXPECT_TRUE(near(atWorld({150, 50, 0}), GREEN)) << "what stands out of the water, " << c.texture;
    }
}

TEST_F(SceneRendererTest, NearerMeshHidesFartherOneWhateverTheOrder) {
    for (bool nearFirst : {true, false}) {
        scene = Scene();
        auto nearMesh = meshAt(facingSquare(100), colourMaterial(0xFF0000), {0, 0, 0});
        auto farMesh = meshAt(facingSquare(200), colourMaterial(0x0000FF), {0, 0, 100});
        scene.addChild(nearFirst ? nearMesh : farMesh);
        scene.addChild(nearFirst ? farMesh : nearMesh);
        draw();
        EXPECT_TRUE(near(atWorld({0, 0, 0}), RED)) << nearFirst;
        EXPECT_TRUE(near(atWorld({80, 80, 100}), BLUE)) << nearFirst;
    }
}

TEST_F(SceneRendererTest, FogBlendsByDistanceFromTheCamera) {
    struct Case {
        double distance;
        Px want;
    } cases[] = {{80, RED}, {300, {128, 128, 0}}, {700, GREEN}};
    for (const Case& c : cases) {
        scene = Scene();
        scene.fog = {true, 100, 500, 0x00FF00};
        auto m = colourMaterial(0xFF0000);
        m->fog = true;
        const float z = static_cast<float>(c.distance - 250);
        scene.addChild(meshAt(facingSquare(400), m, {0, 0, z}));
        draw();
        EXPECT_TRUE(near(at(W / 2, H / 2), c.want, 16)) << c.distance;
    }
    // Without the material's fog switch the far mesh keeps its colour.
    scene = Scene();
    scene.fog = {true, 100, 500, 0x00FF00};
    scene.addChild(meshAt(facingSquare(400), colourMaterial(0xFF0000), {0, 0, 450}));
    draw();
    EXPECT_TRUE(near(at(W / 2, H / 2), RED));
}

TEST_F(SceneRendererTest, TextureShowsUprightWithVZeroAtTheBottomRow) {
    // Rows top to bottom: red, green / blue, white.
    pictures["quads"] = picture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    scene.addChild(meshAt(facingSquare(200), textured("quads"), {0, 0, 0}));
    draw();
    EXPECT_TRUE(near(atWorld({-50, 50, 0}), RED));
    EXPECT_TRUE(near(atWorld({50, 50, 0}), GREEN));
    EXPECT_TRUE(near(atWorld({-50, -50, 0}), BLUE));
    EXPECT_TRUE(near(atWorld({50, -50, 0}), WHITE));
}

TEST_F(SceneRendererTest, TextureIsAskedForOnceAndDrawsAfterItsPictureHasGone) {
    int asked = 0;
    renderer->setTextureSource([&](const std::string& n) {
        ++asked;
        auto it = pictures.find(n);
        return it == pictures.end() ? nullptr : it->second;
    });
    scene.addChild(meshAt(facingSquare(200), textured("late"), {0, 0, 0}));
    draw();
    EXPECT_EQ(asked, 1);
    // A name without a picture yet is asked for again on the next frame.
    std::weak_ptr<const Image> uploaded = pictures["late"] = picture(1, 1, {0xFF00FF00});
    draw();
    EXPECT_EQ(asked, 2);
    pictures.clear(); // the source lets it go once uploaded
    EXPECT_TRUE(uploaded.expired());
    for (int frame = 0; frame < 61; ++frame) draw(); // past the cache's pruning
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(near(atWorld({0, 0, 0}), GREEN));
}

TEST_F(SceneRendererTest, TextureRepeatsOrClampsAsTheMaterialSays) {
    pictures["halves"] = picture(2, 1, {0xFFFF0000, 0xFF0000FF});
    for (bool repeat : {true, false}) {
        scene = Scene();
        auto m = textured("halves");
        m->repeat = repeat;
        scene.addChild(meshAt(facingSquare(200, 2), m, {0, 0, 0}));
        draw();
        EXPECT_TRUE(near(atWorld({-25, 0, 0}), BLUE)) << "u 0.75";
        EXPECT_TRUE(near(atWorld({25, 0, 0}), repeat ? RED : BLUE)) << "u 1.25, repeat " << repeat;
    }
}

TEST_F(SceneRendererTest, AlphaThresholdCutsHoles) {
    // Left texel nearly transparent, right one opaque.
    pictures["cut"] = picture(2, 1, {0x33FFFFFF, 0xFFFFFFFF});
    for (double threshold : {0.5, 0.0}) {
        scene = Scene();
        scene.addChild(meshAt(facingSquare(300), colourMaterial(0x0000FF), {0, 0, 100}));
        auto m = textured("cut");
        m->alphaThreshold = threshold;
        scene.addChild(meshAt(facingSquare(200), m, {0, 0, 0}));
        draw();
        EXPECT_TRUE(near(atWorld({50, 0, 0}), WHITE)) << threshold;
        if (threshold > 0)
            EXPECT_TRUE(near(atWorld({-50, 0, 0}), BLUE)) << "the mesh behind shows through the hole";
        else
            EXPECT_FALSE(near(atWorld({-50, 0, 0}), BLUE)) << "no threshold, no hole";
    }
}

TEST_F(SceneRendererTest, BlendedMeshesMixOverOpaqueOnesAndHideBehindThem) {
    auto glass = colourMaterial(0xFFFFFF);
    glass->alpha = 0.5;
    // Added first: the tree order would draw it before what lies behind it.
    scene.addChild(meshAt(facingSquare(100), glass, {-60, 0, 0}));
    scene.addChild(meshAt(facingSquare(100), glass, {60, 0, 200}));
    scene.addChild(meshAt(facingSquare(400), colourMaterial(0xFF0000), {0, 0, 100}));
    draw();
    EXPECT_TRUE(near(atWorld({-60, 0, 0}), {255, 128, 128}, 16)) << "half white over red";
    EXPECT_TRUE(near(atWorld({60, 0, 200}), RED)) << "behind the opaque mesh";
}

TEST_F(SceneRendererTest, BlendedMeshesMixBackToFront) {
    auto redGlass = colourMaterial(0xFF0000), blueGlass = colourMaterial(0x0000FF);
    redGlass->alpha = blueGlass->alpha = 0.5;
    redGlass->alphaBlending = blueGlass->alphaBlending = true;
    scene.addChild(meshAt(facingSquare(200), redGlass, {0, 0, 0}));   // near
    scene.addChild(meshAt(facingSquare(200), blueGlass, {0, 0, 50})); // far, drawn first
    draw();
    // Far blue first: (0, 0, 128), then near red over it: (128, 0, 64).
    EXPECT_TRUE(near(at(W / 2, H / 2), {128, 0, 64}, 12));
}

TEST_F(SceneRendererTest, BillboardsFaceTheCameraFromAnySide) {
    struct Case {
        Vec3 eye;
    } cases[] = {{{0, 0, -250}}, {{-250, 0, 0}}, {{180, 60, 170}}};
    for (const Case& c : cases) {
        scene = Scene();
        camera.position = c.eye;
        auto b = std::make_shared<Billboard>(colourMaterial(0xFFFF00), 35, 35);
        b->position = {0, 0, 0};
        scene.addChild(b);
        draw();
        int wide = 0, tall = 0;
        for (int x = 0; x < W; ++x) wide += near(at(x, H / 2), {255, 255, 0}) ? 1 : 0;
        for (int y = 0; y < H; ++y) tall += near(at(W / 2, y), {255, 255, 0}) ? 1 : 0;
        // 35 units at 250: the lens shows 2 * 250 * tan(30 deg) units over the height.
        const double expected = 35.0 / (2 * 250 * std::tan(30.0 * 3.14159265358979 / 180)) * H;
        EXPECT_NEAR(wide, expected, 3) << c.eye.x;
        EXPECT_NEAR(tall, expected, 3) << c.eye.x;
    }
}

TEST_F(SceneRendererTest, BackFacesAreCulledUnlessBothSided) {
    // Turned half round, the square shows its back to the camera.
    for (bool bothSides : {false, true}) {
        scene = Scene();
        auto m = colourMaterial(0xFF0000);
        m->bothSides = bothSides;
        auto mesh = meshAt(facingSquare(200), m, {0, 0, 0});
        mesh->rotation.y = 180;
        scene.addChild(mesh);
        draw();
        EXPECT_TRUE(near(at(W / 2, H / 2), bothSides ? RED : BLACK)) << bothSides;
    }
}

TEST_F(SceneRendererTest, SkyBoxFillsTheBackgroundInEveryDirection) {
    const uint32_t colours[6] = {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00};
    std::array<ImagePtr, 6> faces;
    for (int i = 0; i < 6; ++i) faces[i] = std::make_shared<Image>(4, 4, colours[i]);
    cubes["sky"] = faces;
    scene.skyBox = "sky";
    struct Case {
        Vec3 look;
        int face;
    } cases[] = {{{1, 0, 0}, 0}, {{-1, 0, 0}, 1}, {{0, 1, 0}, 2}, {{0, -1, 0}, 3}, {{0, 0, 1}, 4}, {{0, 0, -1}, 5}};
    for (const Case& c : cases) {
        camera.position = {0, 0, 0};
        camera.lookAt = c.look;
        draw(0x123456);
        const uint32_t col = colours[c.face];
        const Px want{int((col >> 16) & 0xFF), int((col >> 8) & 0xFF), int(col & 0xFF)};
        EXPECT_TRUE(near(at(W / 2, H / 2), want)) << c.face;
        for (Px corner : {at(0, 0), at(W - 1, 0), at(0, H - 1), at(W - 1, H - 1)})
            EXPECT_FALSE(near(corner, {0x12, 0x34, 0x56}, 2)) << "no background left, face " << c.face;
    }
    // A sky whose pictures are missing or cannot make a cube: the fog colour, when there is fog.
    struct Missing {
        std::array<ImagePtr, 6> faces;
        bool fog;
    } missing[] = {{{}, true}, {{faces[0], faces[1], nullptr, faces[3], faces[4], faces[5]}, true},
                   {{faces[0], faces[1], std::make_shared<Image>(8, 8, 0xFF00FF00), faces[3], faces[4], faces[5]}, true},
                   {{}, false}};
    for (const Missing& m : missing) {
        cubes["sky"] = m.faces;
        scene.fog = {m.fog, 100, 200, 0x336699};
        camera.lookAt = {0, 0, 1};
        draw(0x123456);
        EXPECT_TRUE(near(at(W / 2, H / 2), m.fog ? Px{0x33, 0x66, 0x99} : Px{0x12, 0x34, 0x56}, 2)) << m.fog;
    }
    cubes["sky"] = faces;
    scene.fog = {};
    // Meshes stand in front of the sky.
    camera.position = {0, 0, -250};
    camera.lookAt = {0, 0, 0};
    scene.addChild(meshAt(facingSquare(100), colourMaterial(0xFFFFFF), {0, 0, 1200}));
    draw();
    EXPECT_TRUE(near(at(W / 2, H / 2), WHITE));
}

// The sky is drawn a face at a time from flat pictures; every direction must show what a cube
// lookup of the same pictures gives, face and orientation alike. The reference is GL's own
// lookup of a cube, drawn over the whole view from the same camera.
TEST_F(SceneRendererTest, SkyShowsEachDirectionAsACubeLookupDoes) {
    constexpr int side = 16;
    std::array<ImagePtr, 6> faces;
    for (int f = 0; f < 6; ++f) {
        auto face = std::make_shared<Image>(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                face->setArgb(x, y, 0xFF000000u | uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8 | uint32_t(f * 40 + 20));
        faces[f] = face;
    }
    cubes["sky"] = faces;
    scene.skyBox = "sky";

    const char* vs = R"(#version 300 es
out vec2 vNdc;
void main() {
    vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(vNdc, 0.0, 1.0);
})";
    const char* fs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverse;
uniform samplerCube uCube;
out vec4 fragColor;
void main() {
    vec4 p = uInverse * vec4(vNdc, 1.0, 1.0);
    fragColor = vec4(texture(uCube, p.xyz / p.w).rgb, 1.0);
})";
    ShaderProgram reference;
    std::string error;
    ASSERT_TRUE(reference.build(vs, fs, &error)) << error;
    render3d::GpuTextureCache cache;
    const GLuint cube = cache.cube(faces);
    ASSERT_NE(cube, 0u);

    camera.position = {0, 0, 0};
    for (Vec3 look : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0.01}, Vec3{0, -1, 0.01}, Vec3{0, 0, 1}, Vec3{0, 0, -1},
                      Vec3{1, 0.8, 0.6}, Vec3{-0.7, -0.6, 1}}) {
        SCOPED_TRACE(testing::Message() << look.x << " " << look.y << " " << look.z);
        camera.lookAt = look;
        draw(0x123456);
        std::vector<Px> sky;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) sky.push_back(at(x, y));

        const glm::mat4 view = render3d::SceneRenderer::viewMatrix(camera);
        const glm::mat4 proj = render3d::SceneRenderer::projectionMatrix(camera, double(W) / H);
        const glm::mat4 inverse = glm::inverse(proj * glm::mat4(glm::mat3(view)));
        glUseProgram(reference.id());
        glUniformMatrix4fv(reference.uniform("uInverse"), 1, GL_FALSE, &inverse[0][0]);
        glUniform1i(reference.uniform("uCube"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        glUseProgram(0);
        std::vector<unsigned char> want(static_cast<size_t>(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, want.data());

        // Within a texel of a face's edge the cube filters across the seam and the flat face
        // does not: only the rest is compared.
        int compared = 0, differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const glm::vec4 p = inverse * glm::vec4((x + 0.5f) / W * 2 - 1, 1 - (y + 0.5f) / H * 2, 1, 1);
                glm::vec3 d = glm::abs(glm::vec3(p) / p.w);
                if (d.x < d.y) std::swap(d.x, d.y);
                if (d.x < d.z) std::swap(d.x, d.z);
                if (d.y < d.z) std::swap(d.y, d.z);
                if (d.x - d.y < d.x * 2.0f / side) continue; // d.y / d.x is the place across the face
                ++compared;
                const unsigned char* w = &want[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
                if (!near(sky[static_cast<size_t>(y) * W + x], {w[0], w[1], w[2]}, 3)) ++differ;
            }
        EXPECT_GT(compared, W * H / 2);
        EXPECT_EQ(differ, 0);
    }
    cache.clear();
}

// A sky box's sides are often one picture: its faces share one flat texture each, and a
// picture's texture goes once with it.
TEST_F(SceneRendererTest, SkyFacesOfOnePictureShareTheirTexture) {
    auto side = std::make_shared<Image>(4, 4, 0xFF336699u);
    auto top = std::make_shared<Image>(4, 4, 0xFFFFFFFFu);
    render3d::GpuTextureCache cache;
    const auto ids = cache.faces({side, side, top, top, side, side});
    ASSERT_NE(ids[0], 0u);
    EXPECT_NE(ids[0], ids[2]);
    for (size_t i : {1, 4, 5}) EXPECT_EQ(ids[i], ids[0]) << i;
    EXPECT_EQ(ids[3], ids[2]);
    EXPECT_EQ(cache.faces({side, side, top, top, side, side}), ids) << "made once";
    top.reset();
    cache.prune();
    EXPECT_FALSE(glIsTexture(ids[0]));
    EXPECT_FALSE(glIsTexture(ids[2]));
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SceneRendererTest, WhollyClearTexelsOfAnOpaqueTextureLeaveHoles) {
    // Left texel wholly transparent, right one opaque; the material has no threshold.
    pictures["holed"] = picture(2, 1, {0x00FFFFFF, 0xFFFFFFFF});
    scene.addChild(meshAt(facingSquare(300), colourMaterial(0x0000FF), {0, 0, 100}));
    scene.addChild(meshAt(facingSquare(200), textured("holed"), {0, 0, 0}));
    draw();
    EXPECT_TRUE(near(atWorld({50, 0, 0}), WHITE));
    EXPECT_TRUE(near(atWorld({-50, 0, 0}), BLUE));
}

// Texels only partly transparent, none wholly: an opaque material shows their own colour, at
// full strength, whether or not the texture also has wholly opaque texels.
TEST_F(SceneRendererTest, PartlyTransparentTexelsOfAnOpaqueTextureShowTheirColour) {
    pictures["half"] = picture(2, 1, {0x80FF0000, 0x80FF0000});
    pictures["mixed"] = picture(2, 1, {0x40FF0000, 0xFF00FF00});
    scene.addChild(meshAt(facingSquare(300), colourMaterial(0x0000FF), {0, 0, 100}));
    auto half = meshAt(facingSquare(200), textured("half"), {0, 0, 0});
    scene.addChild(half);
    draw();
    EXPECT_TRUE(near(atWorld({0, 0, 0}), RED)) << "not darkened nor mixed with what lies behind";
    half->material = textured("mixed");
    draw();
    EXPECT_TRUE(near(atWorld({-50, 0, 0}), RED));
    EXPECT_TRUE(near(atWorld({50, 0, 0}), GREEN));
}

// A strip of n squares from x0 to x1, 40 high, each two unwelded triangles (three corners
// each, as models load).
GeometryPtr squareStrip(float x0, float x1, int n) {
    auto g = std::make_shared<Geometry>();
    const float w = (x1 - x0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float a = x0 + w * static_cast<float>(i), b = a + w;
        const float corners[6][2] = {{a, -20}, {b, -20}, {b, 20}, {a, -20}, {b, 20}, {a, 20}};
        for (const auto& c : corners) {
            g->positions.insert(g->positions.end(), {c[0], c[1], 0});
            g->normals.insert(g->normals.end(), {0, 0, -1});
            g->uvs.insert(g->uvs.end(), {0, 0});
            g->indices.push_back(static_cast<uint32_t>(g->indices.size()));
        }
    }
    return g;
}

TEST_F(SceneRendererTest, OnlyGeometriesWiderThanACellAreDrawnInPieces) {
    // Many triangles in a small place around the origin (a wheel): one draw.
    auto small = meshAt(squareStrip(-40, 40, 300), colourMaterial(0xFF0000), {0, 60, 0});
    small->material->bothSides = true;
    scene.addChild(small);
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_TRUE(near(atWorld({-30, 60, 0}), RED));
    EXPECT_TRUE(near(atWorld({30, 60, 0}), RED));

    // A long one is cut however few its triangles, and every piece still draws all of them.
    for (int squares : {300, 10}) {
        SCOPED_TRACE(squares);
        auto wide = meshAt(squareStrip(-1500, 1500, squares), colourMaterial(0x00FF00), {0, -60, 0});
        wide->material->bothSides = true;
        scene.addChild(wide);
        draw();
        EXPECT_GT(renderer->stats().drawCalls, 2);
        for (float x : {-140.f, -70.f, 0.f, 70.f, 140.f}) EXPECT_TRUE(near(atWorld({x, -60, 0}), GREEN)) << x;
        scene.root->removeChild(wide.get());
    }
}

TEST_F(SceneRendererTest, MeshesSharingAGeometryShareOneBufferAndBadGeometryIsSkipped) {
    auto shared = facingSquare(50);
    for (int i = 0; i < 4; ++i) scene.addChild(meshAt(shared, colourMaterial(0xFFFFFF), {i * 60.0f - 90, 0, 0}));
    auto broken = facingSquare(50);
    broken->indices.back() = 99; // past the last vertex
    scene.addChild(meshAt(broken, colourMaterial(0xFF0000), {0, 80, 0}));
    draw();
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().skipped, 1);
    EXPECT_TRUE(near(atWorld({0, 80, 0}), BLACK));

    // Geometry edited in place (a trail) is sent again.
    auto trail = facingSquare(50);
    auto trailMesh = meshAt(trail, colourMaterial(0x00FF00), {0, -80, 0});
    scene.addChild(trailMesh);
    draw();
    EXPECT_TRUE(near(atWorld({0, -80, 0}), GREEN));
    for (size_t i = 0; i < trail->positions.size(); i += 3) trail->positions[i] += 100;
    draw();
    EXPECT_TRUE(near(atWorld({100, -80, 0}), GREEN));
    EXPECT_TRUE(near(atWorld({0, -80, 0}), BLACK));

    // Buffers of geometries nobody holds any more go within a few dozen frames.
    const size_t before = renderer->meshCache().size();
    trailMesh->removeFromParent();
    trailMesh.reset();
    trail.reset();
    for (int i = 0; i < 60; ++i) draw();
    EXPECT_EQ(renderer->meshCache().size(), before - 1);
}

TEST_F(SceneRendererTest, HudAndClassicListStillDrawOverTheView) {
    StageFrame frame(W, H);
    std::string err;
    ASSERT_TRUE(frame.initGraphics(&err)) << err;
    auto sceneP = std::make_shared<Scene>();
    auto cam = std::make_shared<Camera>();
    cam->position = camera.position;
    cam->lookAt = camera.lookAt;
    auto m = colourMaterial(0xFF0000);
    m->alpha = 0.99; // leaves blending and depth writes in odd states
    sceneP->addChild(meshAt(facingSquare(1000), m, {0, 0, 0}));
    auto cull = colourMaterial(0x0000FF);
    sceneP->addChild(meshAt(facingSquare(1000), cull, {0, 0, 10}));
    std::shared_ptr<render3d::SceneRenderer> shared(renderer.get(), [](render3d::SceneRenderer*) {});
    render3d::View3DSlot::attach(frame, shared, sceneP, cam);
    auto hud = std::make_shared<HudLayer>(W, H, [] {
        auto root = HudSprite::create();
        auto quad = HudQuad::create(40, 40, 0x00FF00);
        quad->x = 20;
        quad->y = 20;
        root->addChild(quad);
        return root;
    });
    frame.setHudLayer(hud);
    auto cover = Shape::create();
    cover->graphics().beginFill(0xFFFFFF);
    cover->graphics().drawRect(W - 60, 20, 40, 40);
    frame.classic()->addChild(cover);
    for (int i = 0; i < 2; ++i) {
        frame.renderFrame();
        std::vector<unsigned char> px(static_cast<size_t>(W) * H * 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        auto get = [&](int x, int y) {
            const unsigned char* p = &px[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
            return Px{p[0], p[1], p[2]};
        };
        EXPECT_TRUE(near(get(40, 40), GREEN)) << "HUD quad over the view, frame " << i;
        EXPECT_TRUE(near(get(W - 40, 40), WHITE)) << "classic list over the view, frame " << i;
        EXPECT_TRUE(near(get(W / 2, H / 2), RED, 16)) << "3D view under it, frame " << i;
    }
    // Once the renderer is gone the slot draws nothing and the 2D layers go on.
    shared.reset();
    frame.renderFrame();
    std::vector<unsigned char> px(4);
    glReadPixels(W / 2, H / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_TRUE(near({px[0], px[1], px[2]}, BLACK)) << "only the background under the HUD";
    render3d::View3DSlot::detach(frame);
}

TEST_F(SceneRendererTest, RendererOutlivingTheContextFreesNothingWithoutIt) {
    pictures["p"] = std::make_shared<Image>(8, 8, 0xFFFFFFFF);
    scene.addChild(meshAt(facingSquare(100), textured("p"), {0, 0, 0}));
    draw();
    EXPECT_EQ(renderer->textureCache().size(), 1u);
    app.reset(); // the context goes first, as at process exit
    renderer.reset();
}

// A reflection's cube has its smaller levels, made once for its pictures; other pictures make
// a cube of their own.
TEST_F(SceneRendererTest, ACubeHasItsSmallerLevelsAndIsMadeOncePerPictures) {
    std::array<ImagePtr, 6> faces;
    for (auto& f : faces) f = std::make_shared<Image>(8, 8, 0xFF336699);
    auto minFilter = [](GLuint id) {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_CUBE_MAP, id);
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &v);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        return v;
    };
    render3d::GpuTextureCache cache;
    const GLuint cube = cache.cube(faces);
    ASSERT_NE(cube, 0u);
    EXPECT_EQ(minFilter(cube), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(cache.cube(faces), cube);

    std::array<ImagePtr, 6> other;
    for (auto& f : other) f = std::make_shared<Image>(8, 8, 0xFF993366);
    const GLuint second = cache.cube(other);
    EXPECT_NE(second, cube);
    EXPECT_EQ(minFilter(second), GL_LINEAR_MIPMAP_NEAREST);
    cache.clear();
}
