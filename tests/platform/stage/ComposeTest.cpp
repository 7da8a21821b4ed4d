/*
 * Renders a StageFrame by hand and checks the pixels read back from OpenGL. The fixture sets up a
 * headless application and a blue stage for each test; a test then adds classic objects, a HUD
 * layer, a 3D view or objects to draw aside. Each call of compose() renders one frame and copies
 * it into shot, where single pixels are sampled or those of a region counted. Tests of caching
 * compare the renderer's rebuild counters between such calls instead.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "platform/core/Application.h"
#include "platform/display/BevelFilter.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/hud/HudImage.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudTextField.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/BitmapFontRegistry.h"

using namespace plat;

namespace {
// Shared by the stage, the HUD layers and the read-back buffer, so that a stage coordinate is also
// a pixel coordinate.
constexpr int W = 800, H = 480;

struct Px {
    int r, g, b;
};

// Reads the composed frame (GL rows run bottom-up).
class Frame {
public:
    // Reads whatever framebuffer is bound at the moment, so it has to follow the rendering
    // directly, with the GL context current.
    void grab() {
        data_.resize(static_cast<size_t>(W) * H * 4);
        // Rows without padding, as the index in at() assumes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, data_.data());
    }
    // Takes y from the top and turns it into a GL row: at(5, 5) reads row 474, which starts its
    // pixel at byte (474 * 800 + 5) * 4 = 1516820. A frame must have been grabbed, with x in 0 to
    // 799 and y in 0 to 479.
    Px at(int x, int y) const {
        const unsigned char* p = &data_[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Counts pixels of a region that satisfy a test.
    template <class F>
    int count(const Rect& r, F test) const {
        // The start is cut to a whole pixel while the end is compared as it is, so partly covered
        // pixels count on both sides: a region from 10.4 to 20.5 covers columns 10 to 20.
        int n = 0;
        for (int y = static_cast<int>(r.y); y < r.bottom(); ++y)
            for (int x = static_cast<int>(r.x); x < r.right(); ++x)
                if (test(at(x, y))) ++n;
        return n;
    }

private:
    std::vector<unsigned char> data_;
};

// Auto-sizing fits the field to its text, so the tests can use getBounds() as the region in which
// to look for glyph pixels.
TextFieldPtr label(const std::string& text, float size, uint32_t color, FilterList filters) {
    auto tf = TextField::create();
    TextFormat f;
    f.size = size;
    f.color = color;
    tf->setDefaultTextFormat(f);
    tf->setAutoSize(AutoSize::Left);
    tf->setSelectable(false);
    tf->setText(text);
    tf->setFilters(std::move(filters));
    return tf;
}

// The limits leave room for smoothed edges. The blue stage passes neither test: its red and green
// are too low for white() and its blue is too high for dark().
bool white(Px p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool dark(Px p) { return p.r < 50 && p.g < 50 && p.b < 50; }

// The frame is declared after the application and therefore destroyed before it. A failed ASSERT
// in SetUp() keeps the test body from running, so the tests may use both pointers unchecked.
class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        app = std::make_unique<Application>(o);
        std::string err;
        ASSERT_TRUE(app->init(&err)) << err;
        frame = std::make_unique<StageFrame>(W, H);
        // The frame is not attached and the application never runs, so nothing is drawn except
        // through compose().
        ASSERT_TRUE(frame->initGraphics(&err)) << err;
        frame->setBackgroundColor(0x0000FF);
    }
    void compose() {
        frame->renderFrame();
        shot.grab();
    }
    std::unique_ptr<Application> app;
    std::unique_ptr<StageFrame> frame;
    Frame shot;
};

// Black, so that its pixels can be counted with dark() over the blue stage and beside white
// glyphs.
FilterList standardGlow() { return {GlowFilter::make(0x000000, 1, 2, 2, 9)}; }
} // namespace

TEST_F(ComposeTest, BothLayersOverTheGpuBackground) {
    auto hud = std::make_shared<HudLayer>(W, H, [] {
        auto root = HudSprite::create();
        // Image colours carry alpha in the top byte, so this is an opaque red; the quads and fills
        // take a plain RGB value.
        auto img = HudImage::create(HudTexture::fromImage(std::make_shared<Image>(100, 100, 0xFFFF0000)));
        img->x = 50;
        img->y = 50;
        root->addChild(img);
        auto quad = HudQuad::create(100, 100, 0x00FF00);
        quad->x = 300;
        quad->y = 300;
        root->addChild(quad);
        return root;
    });
    frame->setHudLayer(hud);
    // Stands in for the 3D view: drawn after the background, under the HUD.
    frame->setView3D([](Renderer& r) { r.fillRect(Matrix2D{}, Rect{250, 250, 100, 100}, 0x00FFFF, 1, ColorTransform{}); });
    auto cover = Shape::create();
    cover->graphics().beginFill(0xFFFFFF);
    cover->graphics().drawRect(350, 350, 100, 100);
    frame->classic()->addChild(cover);

    // A tiled fill: a 32 x 32 picture, left half yellow and right half magenta, repeated.
    auto tile = std::make_shared<Image>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) tile->setArgb(x, y, x < 16 ? 0xFFFFFF00 : 0xFFFF00FF);
    auto tiled = Sprite::create();
    tiled->graphics().beginBitmapFill(tile);
    tiled->graphics().drawRect(0, 0, 128, 64);
    tiled->setX(500);
    tiled->setY(50);
    frame->classic()->addChild(tiled);

    compose();
    // The squares overlap in a chain: the 3D view covers 250 to 350, the HUD quad 300 to 400 and
    // the classic cover 350 to 450. So (310, 310) lies in both view and quad, and (375, 375) in
    // both quad and cover; the colour found there tells which one was drawn later.
    Px bg = shot.at(5, 5), img = shot.at(100, 100), quad = shot.at(310, 310), over = shot.at(375, 375);
    EXPECT_TRUE(bg.b > 240 && bg.r < 10) << "GPU background";
    EXPECT_TRUE(img.r > 240 && img.g < 10 && img.b < 10) << "HUD image";
    EXPECT_TRUE(quad.g > 240 && quad.r < 10 && quad.b < 10) << "the HUD quad lies over the 3D view";
    Px view = shot.at(275, 275);
    EXPECT_TRUE(view.g > 240 && view.b > 240 && view.r < 10) << "the 3D view over the background";
    EXPECT_TRUE(white(over)) << "the classic list lies over the HUD";
    struct Probe {
        int x;
        bool yellow;
    };
    // The fill starts at x = 500 and repeats every 32 pixels. 508 and 572 are 8 and 72 pixels in,
    // both column 8 of the tile and yellow; 524 and 620 are 24 and 120 pixels in, both column 24
    // and magenta.
    for (Probe p : {Probe{508, true}, Probe{524, false}, Probe{572, true}, Probe{620, false}}) {
        Px c = shot.at(p.x, 70);
        if (p.yellow)
            EXPECT_TRUE(c.r > 240 && c.g > 240 && c.b < 10) << p.x;
        else
            EXPECT_TRUE(c.r > 240 && c.g < 10 && c.b > 240) << p.x;
    }
}

TEST_F(ComposeTest, GlowOutlinesLatinAndChineseText) {
    auto latin = label("Hello World", 30, 0xFFFFFF, standardGlow());
    latin->setX(20);
    latin->setY(40);
    auto chinese = label("每日奖励", 30, 0xFFFFFF, standardGlow());
    chinese->setX(20);
    chinese->setY(120);
    auto plain = label("Hello World", 30, 0xFFFFFF, {});
    plain->setX(20);
    plain->setY(200);
    for (auto& l : {latin, chinese, plain}) frame->classic()->addChild(l);
    compose();

    for (auto& l : {latin, chinese}) {
        Rect r = l->getBounds(nullptr);
        // Grown by 3 pixels on each side to take in outline pixels that fall outside the text box.
        r = {r.x - 3, r.y - 3, r.width + 6, r.height + 6};
        EXPECT_GT(shot.count(r, white), 40) << "the glyphs themselves";
        EXPECT_GT(shot.count(r, dark), 40) << "the black outline around them";
    }
    // The control for the labels above. White blended over blue keeps its blue channel full, so
    // smoothed glyph edges cannot count as dark, and dark pixels elsewhere must come from the
    // glow.
    Rect p = plain->getBounds(nullptr);
    EXPECT_GT(shot.count(p, white), 40);
    EXPECT_EQ(shot.count(p, dark), 0) << "without a filter nothing dark appears over blue";

    // The outline hugs the glyphs: left of the first white pixel of the label lies a dark one.
    Rect r = latin->getBounds(nullptr);
    // Scans column by column, so the first hit is the leftmost white pixel; the break leaves the
    // inner loop and the condition on firstWhiteX ends the outer one.
    int firstWhiteX = -1, rowY = -1;
    for (int x = static_cast<int>(r.x); x < r.right() && firstWhiteX < 0; ++x)
        for (int y = static_cast<int>(r.y); y < r.bottom(); ++y)
            if (white(shot.at(x, y))) {
                firstWhiteX = x;
                rowY = y;
                break;
            }
    ASSERT_GE(firstWhiteX, 0);
    // Two pixels are tried because a smoothed edge pixel, neither white nor dark, may lie between
    // glyph and outline.
    bool outlined = dark(shot.at(firstWhiteX - 1, rowY)) || dark(shot.at(firstWhiteX - 2, rowY));
    EXPECT_TRUE(outlined);
}

TEST_F(ComposeTest, BevelLightsTopEdgesAndShadesBottomOnes) {
    // High-contrast colours so the two sides can be told apart: green light, red shade.
    auto caption = label("HHH", 60, 0xFFFFFF, {BevelFilter::make(2, 90, 0x00FF00, 1, 0xFF0000, 1, 4, 4, 2)});
    caption->setX(100);
    caption->setY(100);
    frame->classic()->addChild(caption);
    compose();
    Rect r = caption->getBounds(nullptr);
    // Sums of the rows in which each colour appears, averaged below. Rows count downwards, so the
    // smaller average belongs to the colour nearer the top.
    double greenY = 0, redY = 0;
    int greens = 0, reds = 0;
    for (int y = static_cast<int>(r.y); y < r.bottom(); ++y)
        for (int x = static_cast<int>(r.x); x < r.right(); ++x) {
            Px c = shot.at(x, y);
            // The white glyph bodies are high in both red and green and the blue stage is low in
            // both, so neither is counted on either side.
            if (c.g > 180 && c.r < 120) greenY += y, ++greens;
            if (c.r > 180 && c.g < 120) redY += y, ++reds;
        }
    // Also keeps the divisions below from dividing by zero.
    ASSERT_GT(greens, 10);
    ASSERT_GT(reds, 10);
    EXPECT_LT(greenY / greens, redY / reds);
}

TEST_F(ComposeTest, ColorMatrixPassIsBuiltOnItsFirstUse) {
    // Red and blue swapped: white text stays white, a red one turns blue over the blue stage.
    ColorMatrixFilter::Matrix swap = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    // The matrix has four rows of five factors, one row per output channel. Its first row takes
    // red from the input's blue and its third takes blue from the input's red, so (255, 0, 0)
    // becomes (0, 0, 255).
    auto caption = label("HHH", 60, 0xFF0000, {ColorMatrixFilter::make(swap)});
    caption->setX(100);
    caption->setY(100);
    frame->classic()->addChild(caption);
    compose();
    Rect r = caption->getBounds(nullptr);
    EXPECT_EQ(shot.count(r, [](Px c) { return c.r > 150; }), 0) << "the matrix never ran";
    // Blue glyphs do not show on the blue stage, and a label that drew nothing would pass the
    // check above as well. On black, the blue pixels prove that the glyphs are there.
    frame->setBackgroundColor(0x000000);
    compose();
    EXPECT_GT(shot.count(r, [](Px c) { return c.b > 200 && c.r < 50; }), 50);
}

TEST_F(ComposeTest, FilterAndTextCachesRebuildOnlyOnChange) {
    auto a = label("Cached", 24, 0xFFFFFF, standardGlow());
    auto b = label("Other", 24, 0xFFFFFF, standardGlow());
    b->setY(100);
    auto holder = Sprite::create();
    holder->addChild(b);
    frame->classic()->addChild(a);
    frame->classic()->addChild(holder);
    compose();
    // The counters add up over all frames and are not reset by compose(), so the expected values
    // below are running totals: 2 after the first frame, then 3, then 4.
    RenderStats first = frame->renderer().stats();
    EXPECT_EQ(first.filterRebuilds, 2u);
    EXPECT_EQ(first.textRebuilds, 2u);

    compose();
    holder->setX(40); // moving an ancestor does not redraw a filtered child
    a->setAlpha(0.5); // nor does its own alpha
    compose();
    EXPECT_EQ(frame->renderer().stats().filterRebuilds, 2u);
    EXPECT_EQ(frame->renderer().stats().textRebuilds, 2u);

    // Only this label changes, so each total rises by one and the other label keeps its cached
    // picture.
    a->setText("Changed");
    compose();
    EXPECT_EQ(frame->renderer().stats().filterRebuilds, 3u);
    EXPECT_EQ(frame->renderer().stats().textRebuilds, 3u);

    holder->setScale(2); // a new scale draws the filter and the glyphs afresh at that scale
    compose();
    EXPECT_EQ(frame->renderer().stats().filterRebuilds, 4u);
    EXPECT_EQ(frame->renderer().stats().textRebuilds, 4u);
    // A repeat at the same scale must find the rescaled glyphs in the cache.
    compose();
    EXPECT_EQ(frame->renderer().stats().textRebuilds, 4u);
}

TEST_F(ComposeTest, ObjectsDrawnAsideOneAFrameNeverReachTheWindow) {
    // At the window's top left: were it drawn there, the frame would show it.
    auto first = label("Aside", 40, 0xFFFFFF, {BevelFilter::make(), GlowFilter::make(0x000000, 1, 4, 4, 12)});
    std::weak_ptr<TextField> firstGone = first;
    // Moved, not copied, so that no pointer is left here; otherwise firstGone could not expire
    // once the frame lets go of the label.
    frame->drawAside(std::move(first));
    frame->drawAside(label("Second", 40, 0xFFFFFF, standardGlow()));
    frame->drawAside(nullptr); // ignored
    EXPECT_EQ(frame->asideWaiting(), 2u);
    const Rect all{0, 0, W, H};
    // The stage is (0, 0, 255); a difference of up to 8 in a channel still counts as background.
    auto notBackground = [](Px c) { return c.r > 8 || c.g > 8 || c.b < 247; };

    compose();
    // One rebuild although the label has two filters: the counter goes by object, and one waiting
    // object is drawn per frame.
    EXPECT_EQ(frame->renderer().stats().filterRebuilds, 1u);
    EXPECT_EQ(shot.count(all, notBackground), 0);
    EXPECT_TRUE(firstGone.expired()) << "the frame kept an object it had drawn aside";
    EXPECT_EQ(frame->asideWaiting(), 1u);

    compose();
    EXPECT_EQ(frame->renderer().stats().filterRebuilds, 2u);
    EXPECT_EQ(shot.count(all, notBackground), 0);
    EXPECT_EQ(frame->asideWaiting(), 0u);
}

TEST_F(ComposeTest, HudTextInARegisteredBitmapFont) {
    // A one-glyph font: "1" is a white 16 x 32 block of its page, tinted by the field's colour.
    const char* xml = R"(<?xml version="1.0"?>
<font>
  <info face="Compose Test Face" size="32"/>
  <common lineHeight="32" base="26" scaleW="64" scaleH="64" pages="1"/>
  <pages><page id="0" file="page.png"/></pages>
  <chars count="1">
    <char id="49" x="0" y="0" width="16" height="32" xoffset="0" yoffset="0" xadvance="16" page="0"/>
  </chars>
</font>)";
    auto page = std::make_shared<Image>(64, 64, 0x00000000);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) page->setArgb(x, y, 0xFFFFFFFF);
    std::string err;
    auto font = BitmapFont::parse(xml, {page}, &err);
    ASSERT_TRUE(font) << err;
    // The registry is shared by the whole process, so the face is removed again at the end of the
    // test.
    BitmapFontRegistry::instance().add(font);

    std::shared_ptr<HudTextField> digit, crowded;
    // The builder fills in digit and crowded, which are null until it has run; they are read only
    // after compose().
    auto hud = std::make_shared<HudLayer>(W, H, [&] {
        auto root = HudSprite::create();
        // The box spans 100 to 300 across and 100 to 200 down, so its centre is (200, 150). The 16
        // x 32 glyph covers about 192 to 208 there, which leaves (120, 150) inside the box but
        // beside the glyph.
        digit = HudTextField::create(200, 100, "1", "Compose Test Face", 32, 0xFF0000);
        digit->x = 100;
        digit->y = 100;
        root->addChild(digit);
        // Ten glyphs that advance by 16 need 160 pixels at size 32, but the box is 100 wide. The
        // size has to drop to about 20, as 160 * 20 / 32 = 100.
        crowded = HudTextField::create(100, 40, "1111111111", "Compose Test Face", 32, 0xFFFFFF);
        crowded->setAutoScale(true);
        crowded->y = 300;
        root->addChild(crowded);
        return root;
    });
    frame->setHudLayer(hud);
    compose();
    EXPECT_TRUE(digit->usesBitmapFont());
    Px centre = shot.at(200, 150), beside = shot.at(120, 150);
    EXPECT_TRUE(centre.r > 240 && centre.g < 10 && centre.b < 10) << "the glyph, centred and tinted";
    EXPECT_TRUE(beside.b > 240 && beside.r < 10) << "the box around it is empty";
    EXPECT_LT(crowded->drawnFontSize(), 32) << "shrunk to fit its box";
    Rect t = crowded->textBounds();
    EXPECT_LE(t.width, 100);
    BitmapFontRegistry::instance().remove("Compose Test Face");
}
