/*
 * Loads each course from the built assets, draws it once through the fixture's renderer, saves the
 * frame and samples its pixels. The checks are broad: no background left, enough draw calls, and a
 * top that differs from the bottom.
 */
#include <GLES3/gl3.h>

#include <cstdlib>

#include "CourseScene.h"
#include "RenderFixture.h"
#include "platform/image/ImageCodec.h"
#include "RequireAssets.h"

using namespace plat;

// Draws a stretch of a desert and of a tropical course and keeps the pictures
// (render3d_D05.png, render3d_B04.png in the test's folder) for looking at.
class CourseSceneTest : public RenderFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CourseSceneTest, StretchDrawsSkyGroundAndProps) {
    const char* dir = std::getenv("TORVEX_ASSET_DIR");
    CourseScene course;
    std::string err;
    // Without the variable err is still empty; after a failed load it holds the reason.
    if (!dir || !course.load(dir, GetParam(), &err)) TORVEX_REQUIRE_ASSETS(err);
    course.connect(*renderer);
    // Only the scene moves to the fixture. The pictures stay in course, which the renderer's
    // lookups still use, so course has to live through draw().
    scene = std::move(course.scene);
    camera.position = course.camera.position;
    camera.lookAt = course.camera.lookAt;
    camera.nearPlane = course.camera.nearPlane;
    camera.farPlane = course.camera.farPlane;
    // Magenta serves as a marker: wherever it survives, nothing was drawn.
    draw(0xFF00FF);

    Image shot(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Px p = at(x, y);
            shot.setArgb(x, y, 0xFF000000u | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | uint32_t(p.b));
        }
    EXPECT_TRUE(ImageCodec::writePng(shot, std::string("render3d_") + GetParam() + ".png", &err)) << err;

    int background = 0;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) background += near(at(x, y), {255, 0, 255}, 3) ? 1 : 0;
    EXPECT_EQ(background, 0) << "the sky box covers whatever the course leaves open";
    EXPECT_GT(renderer->stats().drawCalls, 8);
    EXPECT_FALSE(near(at(W / 2, 5), at(W / 2, H - 5), 20)) << "sky at the top differs from ground at the bottom";
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseSceneTest, ::testing::Values("D05", "B04"));
