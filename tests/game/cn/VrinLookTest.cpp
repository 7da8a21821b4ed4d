// The publisher's screens drawn for real, at two screen sizes, with a screenshot of each for
// review (vrin-shots/ in the test's folder): the loading screen, the drawn alert, the exit
// prompt, the about and more-games dialogs and the rate prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <stb_image.h>

#include "PublisherReset.h"
#include "TempDir.h"
#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/Preloader.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "cn/Quenzel/ui/AboutBox.h"
#include "cn/Quenzel/ui/AboutBoxC.h"
#include "cn/Quenzel/ui/AlertBox.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "cn/Quenzel/ui/MoreGameC.h"
#include "cn/Quenzel/ui/MoreGameFrame.h"
#include "platform/core/Application.h"
#include "platform/core/KeyCodes.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace fs = std::filesystem;

namespace {

class VrinLookTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.empty()) << "no scratch folder";
        shots = fs::current_path() / "vrin-shots";
        fs::create_directories(shots);
        resetAll();
        Vrin::setStorageFolder(tmp.string());
        Vrin::setUrlOpener([](const std::string&) {});
        Vrin::setQuitter([] {});
    }
    void TearDown() override {
        resetAll();
    }
    static void resetAll() {
        resetPublisherState();
    }

    TempDir tempDir{"vrinlook"};
    const fs::path tmp = tempDir.path();
    fs::path shots;
};

// The share of pixels in the middle third of a picture that are not black.
double litShare(const fs::path& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!px) return -1;
    int lit = 0, all = 0;
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x, ++all) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            if (p[0] + p[1] + p[2] > 60) ++lit;
        }
    stbi_image_free(px);
    return static_cast<double>(lit) / all;
}

TEST_P(VrinLookTest, PublisherScreens) {
    const auto [W, H] = GetParam();
    plat::Options o;
    o.headless = true;
    o.width = W;
    o.height = H;
    o.dataDir = tmp.string();
    o.serverRoot = "";
    plat::Application app(o);
    std::string err;
    ASSERT_TRUE(app.init(&err)) << err;
    plat::DeviceFonts::setAssetsDir(app.options().resolvedAssetsDir());
    plat::StageFrame frame(app.width(), app.height());
    ASSERT_TRUE(frame.attach(app, &err)) << err;
    plat::Tweener tweener(app.clock());
    GameServices::install(app.scheduler(), app.clock(), nullptr, &tweener, nullptr);
    auto pumping = app.pump.scoped([&] { tweener.update(); });
    std::string pending;
    auto shooting = app.render.scoped([&] {
        if (pending.empty()) return;
        EXPECT_TRUE(app.writeScreenshot(pending, &err)) << err;
        pending.clear();
    });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) app.step();
    };
    const std::string size = std::to_string(W) + "x" + std::to_string(H);
    // The dialogs fill much of the middle; the loading screen is a fixed 1.5 inches wide.
    auto shot = [&](const std::string& name, double lit = 0.3) {
        const fs::path file = shots / (name + "_" + size + ".png");
        pending = file.string();
        app.step();
        EXPECT_GT(litShare(file), lit) << file;
    };
    auto tap = [&](const std::shared_ptr<plat::DisplayObject>& target) {
        double x, y;
        target->localToGlobal(target->width() / target->scaleX() / 2, target->height() / target->scaleY() / 2, &x, &y);
        app.pointerEvent.emit({plat::PointerEvent::Phase::Down, static_cast<float>(x), static_cast<float>(y), 1, true});
        app.pointerEvent.emit({plat::PointerEvent::Phase::Up, static_cast<float>(x), static_cast<float>(y), 1, true});
    };

    bool started = false;
    Vrin::setActiveGateway("GOOGLE");
    Vrin::instance().Init(&app, [&](bool) { started = true; });
    frames(90); // black, then the loading screen faded in
    ASSERT_TRUE(Vrin::instance().preloader());
    EXPECT_EQ(Vrin::instance().preloader()->loadingTxt->currentFrame(), 2);
    shot("preloader", 0.05);
    for (int i = 0; i < 300 && !started; ++i) app.step();
    ASSERT_TRUE(started);

    Vrin::NativeAlert("网络错误", "无法连接到服务器，请检查网络设置后再试一次。", "重试", std::string("取消"));
    frames(20);
    shot("alert");
    tap(AlertBoxC::box()->btnCancel);
    frames(20);
    ASSERT_FALSE(AlertBoxC::box());

    app.keyEvent.emit({plat::key::ESC, true});
    app.keyEvent.emit({plat::key::ESC, false});
    frames(20);
    ASSERT_TRUE(AlertBoxC::box());
    shot("exit");
    tap(AlertBoxC::box()->btnCancel);
    frames(20);

    Vrin::instance().ShowAbout("越野竞速");
    frames(20);
    shot("about");
    tap(AboutBoxC::box()->btnOk);
    frames(20);
    ASSERT_FALSE(AboutBoxC::box());

    Vrin::instance().ShowMoreGame();
    frames(20);
    shot("moregames");
    tap(MoreGameC::frame()->btnClose);
    frames(20);
    ASSERT_FALSE(MoreGameC::frame());

    Vrin::setRandom([] { return 0.9; });
    ASSERT_TRUE(Vrin::instance().randomRate());
    frames(20);
    shot("rate");
    tap(AlertBoxC::box()->btnCancel);
    frames(20);
    EXPECT_FALSE(AlertBoxC::box());
    Vrin::resetForTests(); // the facade's timers go before the application
}

INSTANTIATE_TEST_SUITE_P(Sizes, VrinLookTest, ::testing::Values(std::pair{800, 480}, std::pair{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace
