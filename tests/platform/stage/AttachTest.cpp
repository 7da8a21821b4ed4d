/*
 * Runs a StageFrame attached to a headless Application and checks what comes out. Each test writes
 * a script file, initialises the application with it, attaches the frame and puts a red box on the
 * classic list over a green background. The application then drives the frames, through run() in
 * the first test and through step() in the second. Results are read from a click counter, from
 * framesDrawn() and from the PNG files that the application leaves in the temporary folder.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/core/Application.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/hud/HudLayer.h"
#include "platform/stage/StageFrame.h"

#include <functional>

using namespace plat;
namespace fs = std::filesystem;

// The frame on a running application: scripted taps arrive as clicks, the screenshot shows it.
TEST(StageAttach, TapsReachTheClassicListAndTheScreenshotShowsTheFrame) {
    TempDir temp("stage");
    ASSERT_FALSE(temp.path().empty());
    const fs::path dir = temp.path();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the application can read it. The point (20, 20) lies inside the 50 x 50 button added
    // below.
    std::ofstream(dir / "in.txt") << "1 tap 20 20\n";
    Options o;
    o.headless = true;
    o.frames = 4;
    o.inputFile = (dir / "in.txt").string();
    o.screenshotFile = (dir / "shot.png").string();
    Application app(o);
    std::string err;
    ASSERT_TRUE(app.init(&err)) << err;
    // Declared after app, so it is destroyed first, while the application it is attached to still
    // exists.
    StageFrame frame(app.width(), app.height());
    ASSERT_TRUE(frame.attach(app, &err)) << err;
    EXPECT_EQ(StageFrame::current(), &frame);
    frame.setBackgroundColor(0x00FF00);
    auto button = Sprite::create();
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 50, 50);
    frame.classic()->addChild(button);
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(clicks, 1);

    int w = 0, h = 0, n = 0;
    // The last argument makes stb_image deliver four channels whatever the PNG holds, which the
    // step of 4 bytes in at() relies on; n receives the file's own channel count.
    unsigned char* px = stbi_load((dir / "shot.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    EXPECT_EQ(at(10, 10)[0], 255); // the button
    EXPECT_EQ(at(10, 10)[1], 0);
    EXPECT_EQ(at(400, 300)[1], 255); // the background
    EXPECT_EQ(at(400, 300)[0], 0);
    stbi_image_free(px);
}

// With only the classic list on the stage, a frame in which nothing changed is not drawn again
// (the window keeps the last one); any change, a HUD layer or a due screenshot draws in full.
TEST(StageAttach, UnchangedFramesAreKeptAndChangesDrawn) {
    TempDir temp("stage-keep");
    ASSERT_FALSE(temp.path().empty());
    const fs::path dir = temp.path();
    // The 8 is the index, counted from zero, of the row "a screenshot is due" in the table below.
    // Adding or removing a row before that one means changing this number too.
    std::ofstream(dir / "in.txt") << "8 screenshot " << (dir / "kept.png").string() << "\n";
    Options o;
    o.headless = true;
    o.inputFile = (dir / "in.txt").string();
    Application app(o);
    std::string err;
    ASSERT_TRUE(app.init(&err)) << err;
    StageFrame frame(app.width(), app.height());
    ASSERT_TRUE(frame.attach(app, &err)) << err;
    EXPECT_FALSE(frame.keepUnchangedFrames()); // headless runs draw every frame unless asked
    frame.setKeepUnchangedFrames(true);
    frame.setBackgroundColor(0x00FF00);
    auto box = Sprite::create();
    box->graphics().beginFill(0xFF0000);
    box->graphics().drawRect(0, 0, 50, 50);
    frame.classic()->addChild(box);
    // This pointer keeps the layer alive for the whole test, because the frame does not own the
    // HUD layer it is given.
    auto hud = std::make_shared<HudLayer>(app.width(), app.height(), nullptr);
    int viewState = 1;

    // One application step: change runs first, then drawn tells whether framesDrawn() has to rise
    // by one or stay the same.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // The rows build on each other, so their order matters. The box stays at x = 100 from the row
    // "a move" on, and the row "its key changes" works because the key function reads viewState by
    // reference.
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"nothing changed", [] {}, false},
        {"nothing changed again", [] {}, false},
        {"a move", [&] { box->setX(100); }, true},
        {"still", [] {}, false},
        {"a hidden object", [&] { box->setVisible(false); }, true},
        {"shown again", [&] { box->setVisible(true); }, true},
        {"still", [] {}, false},
        {"a screenshot is due", [] {}, true},
        {"a HUD layer comes", [&] { frame.setHudLayer(hud); }, true},
        {"the HUD layer unchanged", [] {}, false},
        {"a HUD object moves", [&] { hud->root()->x = 10; }, true},
        {"a HUD object is added", [&] { hud->root()->addChild(HudSprite::create()); }, true},
        {"the HUD layer still", [] {}, false},
        {"a 3D view without a key", [&] { frame.setView3D([](Renderer&) {}); }, true},
        {"it is drawn every frame", [] {}, true},
        {"a 3D view with a key", [&] { frame.setView3D([](Renderer&) {}, [&](PictureKey& k) { k.add(viewState); }); }, true},
        {"its key unchanged", [] {}, false},
        {"its key changes", [&] { viewState = 2; }, true},
        {"the 3D view still", [] {}, false},
        {"a renderer setting changes", [&] { frame.redrawNext(); }, true},
        {"without 3D view and HUD layer", [&] { frame.setView3D(nullptr); frame.setHudLayer(nullptr); }, true},
        {"still", [] {}, false},
        {"a new background colour", [&] { frame.setBackgroundColor(0x0000FF); }, true},
    };
    for (const Step& s : steps) {
        s.change();
        // Read after the change, so that the difference covers app.step() alone.
        const long drawn = frame.framesDrawn();
        app.step();
        EXPECT_EQ(frame.framesDrawn() - drawn, s.drawn ? 1 : 0) << s.what << " (frame " << app.frameCount() << ")";
    }
    // The screenshot of a still screen shows it.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir / "kept.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    // The picture was taken after the move to x = 100 and before the background turned blue: the
    // box covers x from 100 to 150, and (10, 10), where it first stood, shows green again.
    EXPECT_EQ(at(110, 10)[0], 255);
    EXPECT_EQ(at(10, 10)[1], 255);
    stbi_image_free(px);
}
