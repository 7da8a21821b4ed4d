#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/gfx/PremultipliedUpload.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Vertex.h"

using namespace plat;

namespace {
std::array<int, 4> pixel(int x, int y, int h) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.width = 64;
        o.height = 64;
        app = std::make_unique<Application>(o);
        std::string err;
        ASSERT_TRUE(app->init(&err)) << err;
        ASSERT_TRUE(r.init(&err)) << err;
        r.beginFrame(64, 64);
        r.clear(0, 0, 1, 1);
    }
    std::unique_ptr<Application> app;
    Renderer r;
};

using Texel = std::array<int, 4>; // premultiplied RGBA

// The texels of one level of a 2D texture, top row of the picture first.
std::vector<Texel> readLevel(GLuint tex, int level, int w, int h) {
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, level);
    std::vector<Texel> out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        std::vector<unsigned char> p(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        for (size_t i = 0; i < p.size(); i += 4) out.push_back({p[i], p[i + 1], p[i + 2], p[i + 3]});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return out;
}

void expectNear(std::array<int, 4> got, std::array<int, 3> want, int tol = 2) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)], tol) << "channel " << i;
}
} // namespace

TEST_F(RendererTest, PremultipliedBlendingAndColourTransforms) {
    // Half-transparent red over blue.
    r.fillRect(Matrix2D{}, Rect{0, 0, 16, 16}, 0xFF0000, 0.5, ColorTransform{});
    // A white picture with its red taken away by an offset: cyan.
    auto white = Texture::fromImage(Image(2, 2, 0xFFFFFFFF));
    ColorTransform noRed;
    noRed.redOffset = -255;
    r.drawQuad(*white, false, Matrix2D::translation(16, 0), Rect{0, 0, 16, 16}, Rect{0, 0, 1, 1}, noRed);
    // A half-transparent picture pixel keeps its own colour once blended (no dark fringe).
    auto halfGreen = Texture::fromImage(Image(1, 1, 0x8000FF00));
    r.drawQuad(*halfGreen, false, Matrix2D::translation(32, 0), Rect{0, 0, 16, 16}, Rect{0, 0, 1, 1}, ColorTransform{});
    r.flush();
    expectNear(pixel(8, 8, 64), {128, 0, 127});
    expectNear(pixel(24, 8, 64), {0, 255, 255});
    expectNear(pixel(40, 8, 64), {0, 128, 127});
}

// A picture made of two colours and their mixes (a bitmap font page: a light fill over a dark
// outline, with soft edges) draws from two channels as it draws in full colour, through both
// ways of drawing and under a tint; a picture of three colours is not taken for one.
TEST_F(RendererTest, ATwoTonePictureDrawsAsItsFullColourOne) {
    const uint8_t dark[3] = {0x14, 0x18, 0x24};
    Image page(8, 1);
    const struct {
        double fill, border;
    } texels[8] = {{0, 0}, {0, 1}, {1, 1}, {0.5, 1}, {0.25, 0.6}, {0.9, 0}, {0, 0.3}, {0.6, 0.8}};
    for (int x = 0; x < 8; ++x) {
        // Fill over outline, straight alpha, as the font page is made.
        const double fa = texels[x].fill, ba = texels[x].border, a = fa + ba * (1 - fa);
        uint8_t* o = &page.pixels[static_cast<size_t>(x) * 4];
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(a > 0 ? std::lround((255 * fa + dark[c] * ba * (1 - fa)) / a) : 0);
        o[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    auto full = Texture::fromImage(page);
    auto twoTone = Texture::fromTwoToneImage(page);
    ASSERT_TRUE(twoTone);
    ASSERT_NE(twoTone->tone(), nullptr);
    EXPECT_EQ(full->tone(), nullptr);
    ColorTransform tint;
    tint.blueMultiplier = 0.2; // yellowish
    tint.alphaMultiplier = 0.8;
    auto quadAt = [&](const Texture& t, double y) {
        r.drawQuad(t, false, Matrix2D::translation(0, y), Rect{0, 0, 64, 8}, Rect{0, 0, 1, 1}, tint);
    };
    auto trianglesAt = [&](const Texture& t, float y) {
        auto corner = [&](float x, float yy, float u, float v) {
            return Vertex{x, yy, u, v, 1, 1, 0.2f, 0.8f, 0, 0, 0, 0};
        };
        const Vertex v[6] = {corner(0, y, 0, 0),      corner(64, y, 1, 0), corner(64, y + 8, 1, 1),
                             corner(0, y, 0, 0),      corner(64, y + 8, 1, 1), corner(0, y + 8, 0, 1)};
        r.drawTriangles(t, false, false, v, 6);
    };
    quadAt(*full, 0);
    quadAt(*twoTone, 8);
    trianglesAt(*full, 16);
    trianglesAt(*twoTone, 24);
    r.flush();
    for (int y : {4, 20})
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(testing::Message() << "texel " << x << " row " << y);
            const auto want = pixel(x * 8 + 4, y, 64), got = pixel(x * 8 + 4, y + 8, 64);
            expectNear(got, {want[0], want[1], want[2]}, 2);
        }

    Image three(3, 1);
    three.pixels = {255, 255, 255, 255, 0x14, 0x18, 0x24, 255, 255, 0, 0, 255};
    EXPECT_FALSE(Texture::fromTwoToneImage(three)) << "red is no mix of white and navy";
}

TEST_F(RendererTest, RenderTargetKeepsPictureOrientation) {
    // A picture red on top, green below, drawn into a target and the target drawn to the screen.
    Image img(2, 2);
    img.setArgb(0, 0, 0xFFFF0000);
    img.setArgb(1, 0, 0xFFFF0000);
    img.setArgb(0, 1, 0xFF00FF00);
    img.setArgb(1, 1, 0xFF00FF00);
    auto tex = Texture::fromImage(img);
    RenderTarget rt(32, 32);
    ASSERT_TRUE(rt.valid());
    r.pushTarget(rt);
    r.drawQuad(*tex, false, Matrix2D{}, Rect{0, 0, 32, 32}, Rect{0, 0, 1, 1}, ColorTransform{});
    r.popTarget();
    r.drawQuad(*rt.texture(), false, Matrix2D::translation(16, 16), Rect{0, 0, 32, 32}, Rect{0, 0, 1, 1}, ColorTransform{});
    r.flush();
    expectNear(pixel(20, 20, 64), {255, 0, 0});
    expectNear(pixel(20, 44, 64), {0, 255, 0});
    expectNear(pixel(2, 2, 64), {0, 0, 255}); // outside: the clear colour
}

// A picture too large for the atlas is handed over in strips of rows and then lives only in its
// texture: the bitmap lets the decoded pixels go, keeps the size and draws the same again.
TEST_F(RendererTest, LargePictureDrawsWholeAndLetsItsPixelsGo) {
    auto img = std::make_shared<Image>(300, 600, 0xFFFF0000); // several strips
    for (int y = 500; y < 600; ++y)
        for (int x = 0; x < 300; ++x) img->setArgb(x, y, 0xFF00FF00);
    std::weak_ptr<const Image> decoded = img;
    auto bmp = Bitmap::create(img);
    img.reset();
    bmp->setScaleX(64.0 / 300);
    bmp->setScaleY(64.0 / 600);
    for (int frame = 0; frame < 2; ++frame) {
        r.beginFrame(64, 64);
        r.clear(0, 0, 1, 1);
        bmp->render(r, Matrix2D{}, ColorTransform{});
        r.flush();
        expectNear(pixel(32, 10, 64), {255, 0, 0});
        expectNear(pixel(32, 60, 64), {0, 255, 0}); // in the last strip
        EXPECT_TRUE(decoded.expired()) << "the bitmap kept the decoded picture beside its texture";
        ASSERT_TRUE(bmp->bitmapData());
        EXPECT_EQ(bmp->bitmapData()->width, 300);
        EXPECT_NEAR(bmp->width(), 64, 1e-9);
        EXPECT_NEAR(bmp->height(), 64, 1e-9);
    }
}

TEST_F(RendererTest, SmoothingOffKeepsHardTexelEdges) {
    Image img(2, 1);
    img.setArgb(0, 0, 0xFF000000);
    img.setArgb(1, 0, 0xFFFFFFFF);
    auto tex = Texture::fromImage(img);
    r.drawQuad(*tex, false, Matrix2D{}, Rect{0, 0, 40, 10}, Rect{0, 0, 1, 1}, ColorTransform{});
    r.drawQuad(*tex, true, Matrix2D::translation(0, 20), Rect{0, 0, 40, 10}, Rect{0, 0, 1, 1}, ColorTransform{});
    r.flush();
    expectNear(pixel(18, 5, 64), {0, 0, 0});
    expectNear(pixel(22, 5, 64), {255, 255, 255});
    auto mid = pixel(18, 25, 64); // smoothed: a blend near the middle
    EXPECT_GT(mid[0], 60);
    EXPECT_LT(mid[0], 200);
}

// Each smaller level is the mean of the 2x2 premultiplied texels above it, down to 1x1; an odd
// last column or row is left out, as the levels' sizes round down.
TEST_F(RendererTest, EachSmallerLevelIsTheMeanOfTheTexelsAbove) {
    constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0x800000FF, CLEAR = 0x00FFFFFF, W = 0xFFFFFFFF;
    struct Level {
        int w, h;
        std::vector<Texel> texels; // the picture's top row first, as uploaded
    };
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint32_t> argbTopDown;
        std::vector<Level> levels; // from level 1 on
    };
    const Texel r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 128, 128}, clear{0, 0, 0, 0};
    const std::vector<Case> cases = {
        {"quarters: straight alpha is premultiplied before the mean", 4, 4,
         {R, R, G, G, R, R, G, G, B, B, CLEAR, CLEAR, B, B, CLEAR, CLEAR},
         {{2, 2, {r, g, b, clear}}, {1, 1, {{64, 64, 32, 160}}}}},
        {"odd sizes leave the last column and row out", 5, 3,
         {R, R, G, G, W, R, R, G, G, W, W, W, W, W, W},
         {{2, 1, {r, g}}, {1, 1, {{128, 128, 0, 255}}}}},
        {"one texel wide", 1, 4, {R, R, G, G}, {{1, 2, {r, g}}, {1, 1, {{128, 128, 0, 255}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img(c.w, c.h);
        for (int i = 0; i < c.w * c.h; ++i) img.setArgb(i % c.w, i / c.w, c.argbTopDown[static_cast<size_t>(i)]);
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        uploadPremultipliedLevels(GL_TEXTURE_2D, img);
        for (size_t n = 0; n < c.levels.size(); ++n) {
            const Level& l = c.levels[n];
            EXPECT_EQ(readLevel(tex, static_cast<int>(n + 1), l.w, l.h), l.texels) << "level " << n + 1;
        }
        glDeleteTextures(1, &tex);
    }
}
