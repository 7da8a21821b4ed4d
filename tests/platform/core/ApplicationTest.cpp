/*
 * Runs the whole Application without a window for a fixed number of frames and checks what it did
 * from the outside. An input script, a timer and signal slots write into one log, whose order
 * shows when things happen within a frame. Screenshots are checked by reading the picture back,
 * and by the exit code when the target cannot be written.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/core/Application.h"

namespace fs = std::filesystem;

// The frame loop headless: frame events, timers and the script land on the frames they should.
TEST(Application, HeadlessLoopRunsScriptTimersAndScreenshot) {
    TempDir temp("app");
    ASSERT_FALSE(temp.path().empty());
    const fs::path dir = temp.path();
    {
        // A script line starts with the frame it belongs to. The file is closed when this
        // statement ends, before init can read it.
        std::ofstream(dir / "in.txt") << "2 key down Up\n3 tap 10 20\n4 screenshot " << (dir / "shot.png").string() << "\n";
    }
    plat::Options o;
    o.headless = true;
    o.frames = 10;
    o.inputFile = (dir / "in.txt").string();
    plat::Application app(o);
    std::string err;
    ASSERT_TRUE(app.init(&err)) << err;

    std::vector<std::string> log;
    auto f = app.enterFrame.scoped([&] { log.push_back("frame" + std::to_string(app.frameCount())); });
    auto k = app.keyEvent.scoped([&](const plat::KeyEvent& e) { log.push_back("key" + std::to_string(e.code)); });
    auto p = app.pointerEvent.scoped([&](const plat::PointerEvent& e) {
        log.push_back(e.phase == plat::PointerEvent::Phase::Down ? "down" : "up");
    });
    // Fills the picture with pure red, so the screenshot has a known first pixel.
    auto r = app.render.scoped([] {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    // 1000/30 ms per frame on the virtual clock: due in the frame whose clock passes 50 ms (frame 1)
    app.scheduler().setTimeout(50, [&] { log.push_back("timer"); });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frameCount(), 10);

    ASSERT_GE(log.size(), 7u);
    std::vector<std::string> head(log.begin(), log.begin() + 7);
    // Timers and input come before the enterFrame of their own frame: the key of frame 2 is logged
    // ahead of frame2. The tap of frame 3 gives both down and up before frame3, which is why that
    // entry is not among these seven.
    EXPECT_EQ(head, (std::vector<std::string>{"frame0", "timer", "frame1", "key38", "frame2", "down", "up"}));

    int w = 0, h = 0, n = 0;
    // Asks for four channels, so the pixel layout is RGBA whatever the file holds.
    unsigned char* px = stbi_load((dir / "shot.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    stbi_image_free(px);
}

// A screenshot that cannot be written fails the run instead of passing for written.
TEST(Application, ScreenshotThatCannotBeWrittenFailsTheRun) {
    // Opening /dev/full works and only the writing fails, while under /proc the folder cannot be
    // created. So both a late and an early failure must reach the exit code.
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {{"/dev/full", "a full disk"}, {"/proc/torvex-no-such-dir/shot.png", "a folder that cannot be made"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        plat::Options o;
        o.headless = true;
        o.frames = 2;
        o.screenshotFile = c.path;
        plat::Application app(o);
        std::string err;
        ASSERT_TRUE(app.init(&err)) << err;
        EXPECT_EQ(app.run(), 1);
    }
}
