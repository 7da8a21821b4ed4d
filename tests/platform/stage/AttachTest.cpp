#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/stage/StageFrame.h"

using namespace plat;
namespace fs = std::filesystem;

// The frame on a running application: scripted taps arrive as clicks, the screenshot shows it.
TEST(StageAttach, TapsReachTheClassicListAndTheScreenshotShowsTheFrame) {
    fs::path dir = fs::temp_directory_path() / ("torvex_stage_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in.txt") << "1 tap 20 20\n";
    Options o;
    o.headless = true;
    o.frames = 4;
    o.inputFile = (dir / "in.txt").string();
    o.screenshotFile = (dir / "shot.png").string();
    Application app(o);
    std::string err;
    ASSERT_TRUE(app.init(&err)) << err;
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
    unsigned char* px = stbi_load((dir / "shot.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    EXPECT_EQ(at(10, 10)[0], 255); // the button
    EXPECT_EQ(at(10, 10)[1], 0);
    EXPECT_EQ(at(400, 300)[1], 255); // the background
    EXPECT_EQ(at(400, 300)[0], 0);
    stbi_image_free(px);
    fs::remove_all(dir);
}
