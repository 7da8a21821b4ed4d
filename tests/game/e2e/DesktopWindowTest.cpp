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
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/AlertBox.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "platform/core/KeyCodes.h"
#include "platform/image/ImageCodec.h"
#include "ui/OilMeter.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"

namespace {

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("torvex_window_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        game = std::make_unique<GameProcess>(dir.string(), 800, 480);
        ASSERT_TRUE(game->error().empty()) << game->error();
        ASSERT_TRUE(game->launch()) << game->error();
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    template <class T>
    std::shared_ptr<T> panel() {
        auto* layer = TorvexBrovik::uiLayer();
        return layer ? std::dynamic_pointer_cast<T>(layer->panel()) : nullptr;
    }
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
