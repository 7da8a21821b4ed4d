#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <vector>

#include "platform/core/Application.h"
#include "platform/gfx/PremultipliedUpload.h"

using namespace plat;

namespace {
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

class PremultipliedUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.width = 16;
        o.height = 16;
        app = std::make_unique<Application>(o);
        std::string err;
        ASSERT_TRUE(app->init(&err)) << err;
    }
    std::unique_ptr<Application> app;
};
} // namespace

// Each smaller level is the mean of the 2x2 premultiplied texels above it, down to 1x1; an odd
// last column or row is left out, as the levels' sizes round down.
TEST_F(PremultipliedUploadTest, EachSmallerLevelIsTheMeanOfTheTexelsAbove) {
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
