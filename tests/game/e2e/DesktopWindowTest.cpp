// The game in a desktop window as a player uses it: the window resized while a screen is up,
// then a tap where the button now shows; the quit prompt answered from the keyboard; the oil
// gauge as the player reads it at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameProcess.h"
#include "Persistent.h"
#include "TempDir.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/AlertBox.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "game/Game.h"
#include "platform/core/KeyCodes.h"
#include "platform/image/ImageCodec.h"
#include "ui/GameController.h"
#include "ui/OilMeter.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"
#include "ui/PausePanel.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/MeterPanel.h"
#include "util/data/PlayerProfile.h"

namespace {

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game makes its data folder itself, inside a folder of the test's own.
        ASSERT_FALSE(folder.path().empty());
        dir = std::filesystem::path(folder.path()) / "data";
        game = std::make_unique<GameProcess>(dir.string(), 800, 480);
        ASSERT_TRUE(game->error().empty()) << game->error();
        ASSERT_TRUE(game->launch()) << game->error();
    }
    void TearDown() override { game.reset(); }
    template <class T>
    std::shared_ptr<T> panel() { return shownPanel<T>(); }
    bool menuUp() {
        return game->until([&] { return panel<PanelMenu>() && panel<PanelMenu>()->btnPlay->alpha() > 0.99; }, 300);
    }
    void press(int code) {
        game->key(code, true);
        game->key(code, false);
    }
    // The drawn alert once it has slid in.
    std::shared_ptr<AlertBox> alertUp() {
        if (!game->until([] { return AlertBoxC::box() != nullptr; }, 60)) return nullptr;
        game->step(25);
        return AlertBoxC::box();
    }

    Game* run() { return panel<GameController>() ? panel<GameController>()->game() : nullptr; }
    GameHud* hud() {
        auto run = panel<GameController>();
        return run ? dynamic_cast<GameHud*>(run->hud()) : nullptr;
    }
    // The menu, course select and a run of the first course, up to the end of its countdown.
    void startRun() {
        ASSERT_TRUE(menuUp());
        Persistent::getPlayerProfile().setValue("firstplay", "f"); // no intro
        game->tapOn(panel<PanelMenu>()->btnPlay);
        ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 30));
        game->step(5);
        game->tapOn(panel<PanelLevels>()->btnNext());
        ASSERT_TRUE(game->until([&] { return hud() != nullptr; }, 300)) << TorvexBrovik::state();
        ASSERT_TRUE(game->until([&] { return hud()->countDownText() != nullptr; }, 3000));
        ASSERT_TRUE(game->until([&] { return !hud()->countDownText() && hud()->pauseBtn()->alpha > 0.99; }, 600));
    }
    std::shared_ptr<PausePanel> pauseUp() {
        auto sheet = TorvexBrovik::uiLayer()->popupScreen();
        if (!sheet || sheet->numChildren() == 0 || sheet->y() != 0) return nullptr;
        return std::dynamic_pointer_cast<PausePanel>(sheet->getChildAt(0));
    }

    TempDir folder{"window"};
    std::filesystem::path dir;
    std::unique_ptr<GameProcess> game;
};

// Wider, taller, smaller and larger windows than the 800 x 480 of the launch: the menu shows
// whole, centred, scaled alike in both directions, and Play answers where it now shows, with
// the mouse and with a finger; the place it had at launch is no longer Play.
TEST_F(DesktopWindowTest, AfterAResizePlayAnswersAtItsNewPlace) {
    struct Case {
        int w, h;
        double scale, left, top;
        bool touch;
    };
    const Case cases[] = {
        {1280, 720, 1.5, 40, 0, false},   // wider: bars left and right
        {640, 360, 0.75, 20, 0, true},
        {1920, 1080, 2.25, 60, 0, false},
        {800, 800, 1, 0, 160, true},      // taller: bars above and below
        {400, 480, 0.5, 0, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_TRUE(menuUp());
        ASSERT_TRUE(game->app().resizeWindow(c.w, c.h));
        game->step(2);
        EXPECT_EQ(game->app().width(), c.w);
        EXPECT_EQ(game->frame().windowWidth(), c.w);
        EXPECT_EQ(game->frame().width(), 800); // the screens keep the layout of the launch
        double x0, y0, x1, y1;
        game->frame().stageToWindow(0, 0, &x0, &y0);
        game->frame().stageToWindow(800, 480, &x1, &y1);
        EXPECT_NEAR(x0, c.left, 1e-9);
        EXPECT_NEAR(y0, c.top, 1e-9);
        EXPECT_NEAR(x1 - x0, 800 * c.scale, 1e-9);
        EXPECT_NEAR(y1 - y0, 480 * c.scale, 1e-9);

        const plat::Rect play = panel<PanelMenu>()->btnPlay->getBounds(nullptr);
        const double sx = play.x + play.width / 2, sy = play.y + play.height / 2;
        // Where Play sat before the resize: not on it any more (unless the window kept the scale).
        if (c.scale != 1) {
            game->pointer(plat::PointerEvent::Phase::Down, sx, sy, c.touch);
            game->pointer(plat::PointerEvent::Phase::Up, sx, sy, c.touch);
            game->step(3);
            EXPECT_TRUE(panel<PanelMenu>()) << "a tap beside Play started it";
        }
        const double wx = c.left + sx * c.scale, wy = c.top + sy * c.scale;
        game->pointer(plat::PointerEvent::Phase::Down, wx, wy, c.touch);
        game->pointer(plat::PointerEvent::Phase::Up, wx, wy, c.touch);
        ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 30));
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
    }
}

// A run launched at 800 x 480, its window resized: the HUD's controls take the size a launch at
// the new size gives them (their scale follows the window's height), at the new window's edges;
// the pause button answers a tap at its new place; the pause popup dims the whole window, bars
// included, and keeps a touch there from the controls beneath; once resumed, the accelerator answers where it is drawn now.
TEST_F(DesktopWindowTest, AfterAResizeTheHudIsSizedAsALaunchAndItsPopupDimsTheWholeWindow) {
    startRun();
    GameHud* h = hud();
    const double launchRatio = TorvexBrovik::scaleRatio();
    ASSERT_DOUBLE_EQ(launchRatio, 0.6);
    const double pauseW = h->pauseBtn()->getBounds(nullptr).width / launchRatio;
    const double meterW = h->meterPanel()->getBounds(nullptr).width / launchRatio;
    const double clockH = h->timeTf()->getBounds(nullptr).height / launchRatio;
    const plat::Rect launchAccel = h->rightBtn()->getBounds(nullptr);
    const double accelW = launchAccel.width / launchRatio, accelRight = (800 - launchAccel.right()) / launchRatio,
                 accelBottom = (480 - launchAccel.bottom()) / launchRatio;

    struct Case {
        int w, h;
        double left, top; // the bars' width and height
    };
    const Case cases[] = {{1920, 1080, 60, 0}, {640, 360, 20, 0}, {1280, 720, 40, 0}, {800, 800, 0, 160}, {800, 480, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_TRUE(game->app().resizeWindow(c.w, c.h));
        game->step(2);
        const double ratio = c.h / 800.0;
        EXPECT_DOUBLE_EQ(h->scaleRatio(), ratio);
        const plat::Rect pause = h->pauseBtn()->getBounds(nullptr);
        EXPECT_NEAR(pause.width, pauseW * ratio, 1e-6);
        EXPECT_NEAR(pause.right(), c.w - 25, 1e-6);
        EXPECT_NEAR(h->meterPanel()->getBounds(nullptr).width, meterW * ratio, 1e-6);
        EXPECT_NEAR(h->timeTf()->getBounds(nullptr).height, clockH * ratio, 1e-6);
        // The accelerator in the lower right corner, its touch zone on what is drawn.
        const plat::Rect accel = h->rightBtn()->getBounds(nullptr), zone = h->touchZone(h->rightBtn());
        EXPECT_NEAR(accel.width, accelW * ratio, 1e-6);
        EXPECT_NEAR(c.w - accel.right(), accelRight * ratio, 1e-6);
        EXPECT_NEAR(c.h - accel.bottom(), accelBottom * ratio, 1e-6);
        EXPECT_NEAR(zone.x, accel.x + GameHud::TOUCH_INSET, 1e-6);
        EXPECT_NEAR(zone.right(), accel.right() - GameHud::TOUCH_INSET, 1e-6);

        game->tapOn(h->pauseBtn());
        ASSERT_TRUE(game->until([&] { return run()->paused(); }, 3));
        // The run stands still, its popup not yet in: the picture the dim goes over.
        game->keepFrame();
        std::vector<std::pair<int, int>> points; // in the bars, clear of the controls
        if (c.left > 0) points = {{static_cast<int>(c.left / 2), c.h / 2}, {c.w - static_cast<int>(c.left / 2), c.h * 3 / 4}};
        if (c.top > 0) points = {{c.w / 2, c.h - static_cast<int>(c.top / 2)}, {c.w / 4, static_cast<int>(c.top / 2)}};
        if (points.empty()) points = {{5, c.h / 2}}; // no bars: the edge of the stage
        std::vector<std::array<int, 4>> before;
        for (auto [x, y] : points) before.push_back(game->pixel(x, y));
        std::shared_ptr<PausePanel> popup;
        ASSERT_TRUE(game->until([&] { return static_cast<bool>(popup = pauseUp()); }, 60));
        game->keepFrame();
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE("at " + std::to_string(points[i].first) + "," + std::to_string(points[i].second));
            const auto after = game->pixel(points[i].first, points[i].second);
            EXPECT_GT(std::max({before[i][0], before[i][1], before[i][2]}), 40) << "too dark to see a dim";
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[k], 0.6 * before[i][k], 3) << "channel " << k;
        }
        // A finger on the accelerator where it shows in the right bar does not reach it.
        if (const double inBar = std::max(zone.x, c.w - c.left); c.left > 0 && zone.right() > inBar + 10) {
            const double x = (inBar + zone.right()) / 2, y = zone.y + zone.height / 2;
            game->pointer(plat::PointerEvent::Phase::Down, x, y, true);
            game->step();
            EXPECT_FALSE(h->keyUp()) << "at " << x << "," << y;
            game->pointer(plat::PointerEvent::Phase::Up, x, y, true);
            game->step();
        }
        game->tapOn(popup->resumeButton());
        ASSERT_TRUE(game->until([&] { return !TorvexBrovik::uiLayer()->popupScreen() && !run()->paused(); }, 120));
        // The accelerator answers where it is drawn now (its edge in from the window's corner).
        const double ax = zone.right() - 2, ay = zone.bottom() - 2;
        game->pointer(plat::PointerEvent::Phase::Down, ax, ay, true);
        game->step();
        EXPECT_TRUE(h->keyUp());
        game->pointer(plat::PointerEvent::Phase::Up, ax, ay, true);
        game->step();
        EXPECT_FALSE(h->keyUp());
    }
}

// Escape opens the quit prompt; a second Escape answers it with its cancelling button and the
// game goes on; Escape again and then Enter answers with the default one, which quits.
TEST_F(DesktopWindowTest, TheQuitPromptAnswersEscapeAndEnter) {
    ASSERT_TRUE(menuUp());
    press(plat::key::ESC);
    auto box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtMessage->text(), "确定退出游戏？");
    press(plat::key::ESC);
    game->step(25);
    EXPECT_FALSE(AlertBoxC::box());
    EXPECT_FALSE(game->app().quitting());
    EXPECT_TRUE(panel<PanelMenu>());

    press(plat::key::ESC);
    box = alertUp();
    ASSERT_TRUE(box);
    press(plat::key::ENTER);
    EXPECT_TRUE(game->until([&] { return game->app().quitting(); }, 30));
}

// A key while the prompt still slides in does nothing, as a click then does nothing.
TEST_F(DesktopWindowTest, KeysWaitForThePromptToSlideIn) {
    ASSERT_TRUE(menuUp());
    press(plat::key::ESC);
    ASSERT_TRUE(game->until([] { return AlertBoxC::box() != nullptr; }, 10));
    press(plat::key::ENTER);
    game->step(40);
    EXPECT_TRUE(AlertBoxC::box());
    EXPECT_FALSE(game->app().quitting());
}

// The oil is the bright, coloured part of the tank and the empty glass above it is dark, at
// 100, 50 and 10 litres, on the gauge over the course select.
TEST_F(DesktopWindowTest, TheOilGaugeShowsTheOilBrightAndTheEmptyGlassDark) {
    struct Case {
        double litres;
        bool emptyAtTop;
    };
    const Case cases[] = {{100, false}, {50, true}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.litres);
        ASSERT_TRUE(menuUp());
        Persistent::setGas(c.litres);
        game->tapOn(panel<PanelMenu>()->btnPlay);
        ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 30));
        game->step(30); // the fill's tween
        const std::string name = "oil_gauge_" + std::to_string(static_cast<int>(c.litres)) + "L.png";
        const std::string path = (dir / name).string();
        game->screenshot(path);
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto image = plat::ImageCodec::decode(bytes, &error);
        ASSERT_TRUE(image) << error;
        const auto& meter = TorvexBrovik::uiLayer()->oilMeter();
        ASSERT_TRUE(meter);
        if (const char* shots = std::getenv("TORVEX_SHOTS"); shots && *shots) {
            // Review picture: the gauge alone, four times its size.
            const plat::Rect b = meter->getBounds(nullptr);
            const int x0 = std::max(0, static_cast<int>(b.x) - 4), y0 = std::max(0, static_cast<int>(b.y) - 4);
            const int w = std::min(image->width - x0, static_cast<int>(b.width) + 8);
            const int h = std::min(image->height - y0, static_cast<int>(b.height) + 8);
            plat::Image zoom(w * 4, h * 4);
            for (int y = 0; y < h * 4; ++y)
                for (int x = 0; x < w * 4; ++x)
                    for (int k = 0; k < 4; ++k)
                        zoom.pixels[(static_cast<size_t>(y) * zoom.width + x) * 4 + k] =
                            image->pixels[(static_cast<size_t>(y0 + y / 4) * image->width + x0 + x / 4) * 4 + k];
            std::filesystem::create_directories(shots);
            const auto png = plat::ImageCodec::encodePng(zoom);
            std::ofstream(std::filesystem::path(shots) / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        // Points of the tank in the gauge's own units (its background is 120 x 200): right of
        // the glass highlight, clear of the litres label.
        struct Rgb {
            int r, g, b;
            double lum() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
        };
        auto at = [&](double gx, double gy) {
            double x, y;
            meter->localToGlobal(gx, gy, &x, &y);
            game->frame().stageToWindow(x, y, &x, &y);
            const size_t i = (static_cast<size_t>(y) * image->width + static_cast<size_t>(x)) * 4;
            return Rgb{image->pixels[i], image->pixels[i + 1], image->pixels[i + 2]};
        };
        const Rgb oil = at(90, 190);
        EXPECT_GT(oil.lum(), 120) << oil.r << "," << oil.g << "," << oil.b;
        EXPECT_GT(oil.r, oil.b + 100); // coloured, not grey
        const Rgb top = at(90, 30);
        if (c.emptyAtTop)
            EXPECT_LT(top.lum(), 70) << top.r << "," << top.g << "," << top.b;
        else
            EXPECT_GT(top.lum(), 120) << top.r << "," << top.g << "," << top.b;
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
    }
}

} // namespace
