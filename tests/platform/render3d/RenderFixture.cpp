/*
 * Sets up a headless application and a scene renderer for each test, draws the fixture's scene
 * into the default framebuffer and keeps a copy of the pixels. Tests fill scene, pictures and
 * cubes, call draw(), then read colours with at() or atWorld(). Those read the copy, so draw()
 * must come first, and again after each change to the scene. The free functions build simple
 * materials, squares and meshes.
 */
#include "RenderFixture.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

using namespace plat;
using namespace plat::scene;

void RenderFixture::SetUp() {
    Options o;
    o.headless = true;
    o.width = W;
    o.height = H;
    app = std::make_unique<Application>(o);
    std::string err;
    ASSERT_TRUE(app->init(&err)) << err;
    ASSERT_EQ(app->width(), W);
    renderer = std::make_unique<render3d::SceneRenderer>();
    ASSERT_TRUE(renderer->init(&err)) << err;
    renderer->setTextureSource([this](const std::string& n) {
        auto it = pictures.find(n);
        // An unknown name gives null, and an unknown cube six nulls, rather than a test failure.
        return it == pictures.end() ? nullptr : it->second;
    });
    renderer->setCubeSource([this](const std::string& n) {
        auto it = cubes.find(n);
        return it == cubes.end() ? std::array<ImagePtr, 6>{} : it->second;
    });
    camera.position = {0, 0, -250};
    camera.lookAt = {0, 0, 0};
    camera.nearPlane = 50;
    camera.farPlane = 1500;
}

void RenderFixture::TearDown() {
    renderer.reset(); // while the context lives
    app.reset();
}

void RenderFixture::draw(uint32_t bg) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glClearColor(((bg >> 16) & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f, (bg & 0xFF) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Clears errors left from earlier calls, so the check after render() concerns the renderer
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    renderer->render(scene, camera, {0, 0, W, H, H});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the renderer leaves no GL error";
    pixels_.assign(static_cast<size_t>(W) * H * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

// GL returns rows from the bottom up, so y is flipped: y = 0 reads row 239. Outside the frame the
// result is -1 in each channel, which no real pixel has.
Px RenderFixture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return {-1, -1, -1};
    const unsigned char* p = &pixels_[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
    return {p[0], p[1], p[2]};
}

glm::vec2 RenderFixture::project(const glm::vec3& p) const {
    glm::mat4 view = render3d::SceneRenderer::viewMatrix(camera);
    glm::mat4 proj = render3d::SceneRenderer::projectionMatrix(camera, double(W) / H);
    glm::vec3 w = glm::project(p, view, proj, glm::vec4(0, 0, W, H));
    // glm::project() measures y from the bottom; the subtraction turns it into the top-left origin
    // that at() expects.
    return {w.x, H - w.y};
}

Px RenderFixture::atWorld(const glm::vec3& p) const {
    glm::vec2 s = project(p);
    return at(static_cast<int>(s.x), static_cast<int>(s.y));
}

MaterialPtr colourMaterial(uint32_t rgb, bool lit) {
    auto m = std::make_shared<Material>();
    m->color = rgb;
    m->lit = lit;
    m->specular = 0;
    return m;
}

GeometryPtr facingSquare(float s, float uMax) {
    auto g = std::make_shared<Geometry>();
    const float h = s / 2;
    // Top left, top right, bottom right, bottom left as the camera sees it: counter-clockwise
    // from the -z side in the scene's right-handed coordinates.
    g->positions = {-h, h, 0, h, h, 0, h, -h, 0, -h, -h, 0};
    // The normals point to -z like the front face, so a lit material is shaded on the side the
    // camera sees.
    g->normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    g->uvs = {0, 1, uMax, 1, uMax, 0, 0, 0};
    g->indices = {0, 1, 2, 0, 2, 3};
    return g;
}

std::shared_ptr<Mesh> meshAt(GeometryPtr g, MaterialPtr m, glm::vec3 at) {
    auto mesh = std::make_shared<Mesh>(std::move(g), std::move(m));
    mesh->position = {at.x, at.y, at.z};
    return mesh;
}

// Each channel must be within t by itself; differences are not added up.
bool near(Px p, Px want, int t) {
    return std::abs(p.r - want.r) <= t && std::abs(p.g - want.g) <= t && std::abs(p.b - want.b) <= t;
}
