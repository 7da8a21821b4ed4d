// Draws the publisher's dialogs on a headless window and keeps the screenshots for review
// (build/review/cn/*.png), checking a few pixels on the way.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PublisherServer.h"
#include "TempDir.h"
#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinPictures.h"
#include "cn/Quenzel/VrinSettings.h"
#include "cn/Quenzel/ui/LeaderBoardC.h"
#include "cn/Quenzel/ui/LoginC.h"
#include "cn/Quenzel/ui/VrinAssets.h"
#include "platform/core/Application.h"
#include "platform/core/KeyCodes.h"
#include "platform/net/UrlService.h"
#include "platform/stage/StageFrame.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace fs = std::filesystem;

namespace {

// Each case runs a headless application with its own loopback server. A test calls open() first
// with the screen size it wants, because the application and its services do not exist before
// that.
class DialogPicturesTest : public ::testing::Test {
protected:
    // Builds in order of dependence: the application, the stage frame attached to it, then
    // transfers and tweens on its scheduler and clock. The publisher's static state is reset
    // before it is wired to these objects, so that settings from an earlier case do not carry
    // over. A failed assertion in here leaves only open(), not the test that called it.
    void open(int w, int h) {
        plat::Options o;
        o.headless = true;
        o.width = w;
        o.height = h;
        app = std::make_unique<plat::Application>(o);
        std::string err;
        ASSERT_TRUE(app->init(&err)) << err;
        frame = std::make_unique<plat::StageFrame>(w, h);
        ASSERT_TRUE(frame->attach(*app, &err)) << err;
        frame->setBackgroundColor(0x30404c);
        urls = std::make_unique<plat::UrlService>(app->scheduler());
        tweener = std::make_unique<plat::Tweener>(app->clock());
        pumping = app->pump.scoped([this] {
            urls->pump();
            tweener->update();
        });
        // Writes a picture only when take() has left a path, and clears the path afterwards, so
        // one request gives one screenshot however many frames are rendered.
        shooting = app->render.scoped([this] {
            if (shot.empty()) return;
            std::string err;
            EXPECT_TRUE(app->writeScreenshot(shot, &err)) << err;
            shot.clear();
        });
        Vrin::resetForTests();
        VrinSettings::resetForTests();
        VrinServer::resetForTests();
        User::resetForTests();
        Vrin::setClock(&app->clock());
        Vrin::setStorageFolder(dir.string());
        VrinServer::setScheduler(&app->scheduler());
        VrinServer::setUrlService(urls.get());
        GameServices::setTweener(tweener.get());
        ASSERT_TRUE(VrinSettings::setServerRoot(server.root()));
        Vrin::attachSdkLayer(frame->classic().get(), w, h, &app->keyEvent);
    }
    // The publisher's statics are reset first, while the scheduler, tweener and URL service they
    // were given still exist. Both connections are dropped before the objects their handlers use,
    // and the application goes last because the others were built on it.
    void TearDown() override {
        User::resetForTests();
        VrinServer::resetForTests();
        Vrin::resetForTests();
        VrinSettings::resetForTests();
        GameServices::reset();
        shooting.reset();
        pumping.reset();
        tweener.reset();
        urls.reset();
        frame.reset();
        app.reset();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    // Waits in real time for the server's replies to arrive, without moving the clock.
    void replies() {
        // The limit of five seconds keeps a silent server from hanging the test.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (urls->pending() > 0 && std::chrono::steady_clock::now() < until) {
            urls->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        app->scheduler().dispatch();
    }
    std::string take(const std::string& name) {
        fs::create_directories(out);
        shot = (out / name).string();
        // Copied because the render handler clears shot during the step below.
        const std::string path = shot;
        app->step();
        EXPECT_TRUE(fs::exists(path));
        return path;
    }
    // Asks for four channels whatever the file holds, so a pixel takes four bytes, and packs red,
    // green and blue as 0xRRGGBB without the alpha. At (400, 240) in a picture 800 wide the offset
    // is (240 * 800 + 400) * 4 = 769600. A file that cannot be decoded gives 0. The point must lie
    // inside the picture.
    static uint32_t pixel(const std::string& png, int x, int y) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
        if (!px) return 0;
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
        const uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        stbi_image_free(px);
        return v;
    }
    // Enters through the application's pointer signal rather than calling the stage directly, so
    // the frame's own input wiring is used too.
    void tap(const plat::DisplayObjectPtr& target) {
        ASSERT_TRUE(target);
        const plat::Rect r = target->getBounds(nullptr);
        const float x = static_cast<float>(r.x + r.width / 2), y = static_cast<float>(r.y + r.height / 2);
        app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Down, x, y, 1, true});
        app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Up, x, y, 1, true});
    }
    void type(const std::string& text) {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            if (upper) app->keyEvent.emit({plat::key::SHIFT, true});
            // Digits and letters count up from ZERO and A: 'd' and 'D' both give A + 3, and only
            // Shift marks the capital. The text must keep to ASCII letters, digits and spaces.
            int code = c == ' ' ? plat::key::SPACE : (c >= '0' && c <= '9') ? plat::key::ZERO + (c - '0') : plat::key::A + (std::toupper(c) - 'A');
            app->keyEvent.emit({code, true});
            app->keyEvent.emit({code, false});
            if (upper) app->keyEvent.emit({plat::key::SHIFT, false});
            app->step();
        }
    }
    // Scores fall by 4321 a row, from 98760 to 59871 in the tenth. The player's own place, 128,
    // lies outside the ten rows.
    void board() {
        nlohmann::json top = nlohmann::json::array();
        const char* names[] = {"Lin Wei", "Sophie", "Hiroshi", "Mateus", "Kim Soo", "Oliver", "Anya", "Luca", "Chloé", "Jonas"};
        const char* cc[] = {"CN", "US", "JP", "BR", "KR", "GB", "RU", "IT", "FR", "DE"};
        for (int i = 0; i < 10; ++i) top.push_back({{"n", names[i]}, {"s", 98760 - i * 4321}, {"cc", cc[i]}});
        server.script("/quenzel/leaderboard.php", {{200, nlohmann::json{{"mypos", 128}, {"myscore", 31415}, {"topplayers", top}}.dump()}});
    }

    // A signed-in player opens the leaderboard; it slides in filled.
    void openBoard() {
        // Without a user the next call would offer registration instead of opening the board.
        User::setUser({{"id", "u1"}});
        User::showLeaderBoard(31415);
        steps(2);
        replies();
        steps(30);
    }

    // The publisher's stored files of this case alone (the cases run at the same time).
    TempDir tempDir{"cn-pictures"};
    // Initialised from tempDir, so it must stay declared after it.
    const fs::path dir = tempDir.path();
    // Shared by all cases, so each screenshot needs a name of its own.
    fs::path out = fs::path(TORVEX_REVIEW_DIR) / "cn";
    PublisherServer server;
    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::StageFrame> frame;
    std::unique_ptr<plat::UrlService> urls;
    std::unique_ptr<plat::Tweener> tweener;
    plat::Connection pumping, shooting;
    // Where the next render saves its picture; empty when none is wanted.
    std::string shot;
};

// Needs no application, only the picture store, which is emptied before and after so that no other
// test's pictures count.
TEST(VrinPicturesStore, ALargePictureIsKeptOnlyWhileSomethingHoldsIt) {
    VrinPictures::resetForTests();
    plat::ImagePtr box = VrinPictures::get("alert_box"); // larger than the renderer's atlas takes
    plat::ImagePtr flag = VrinPictures::get("flag_CN");
    ASSERT_TRUE(box && flag);
    EXPECT_EQ(VrinPictures::get("alert_box"), box) << "a picture on screen is decoded once";
    // Weak pointers watch both pictures without holding them; once the strong ones are reset, only
    // the store can keep a picture alive.
    std::weak_ptr<const plat::Image> boxGone = box, flagGone = flag;
    box.reset();
    flag.reset();
    EXPECT_TRUE(boxGone.expired()) << "the store kept a large picture that nothing shows";
    EXPECT_FALSE(flagGone.expired()) << "a small picture is decoded once for the atlas";
    plat::ImagePtr again = VrinPictures::get("alert_box");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 600);
    EXPECT_EQ(VrinPictures::get("no_such_picture"), nullptr);
    VrinPictures::resetForTests();
}

TEST_F(DialogPicturesTest, LeaderboardAndRegistrationInBothLanguages) {
    open(800, 480);
    board();
    openBoard();
    const std::string cn = take("leaderboard_cn.png");
    // 0x30404c is the background set in open(), so any other colour means something was drawn
    // there.
    EXPECT_NE(pixel(cn, 400, 240), 0x30404cu); // the dialog covers the middle
    EXPECT_EQ(pixel(cn, 5, 240), 0x30404cu);   // and leaves the sides
    tap(LeaderBoardC::frame()->getChildByName("btnClose"));
    steps(20);
    take("closed.png");
    EXPECT_FALSE(LeaderBoardC::frame());

    Vrin::setPlatformName("Android Linux");
    Vrin::setPreferredLanguages(std::vector<std::string>{"en-US"});
    User::resetForTests();
    openBoard();
    take("leaderboard_en.png");
    tap(LeaderBoardC::frame()->getChildByName("btnClose"));
    steps(20);

    LoginC::show();
    steps(20);
    // No field is tapped first: the text goes to whatever has the focus when the dialog opens, and
    // Tab then moves on.
    type("Ada");
    app->keyEvent.emit({plat::key::TAB, true});
    type("secret");
    take("register_en.png");
    tap(LoginC::frame()->getChildByName("btnClose"));
    steps(20);

    // The preferred language is still en-US here; changing the platform name back is what brings
    // the Chinese dialog.
    Vrin::setPlatformName("Linux");
    LoginC::show();
    steps(20);
    take("register_cn.png");
}

// Taller than wide, so the leaderboard must choose its portrait layout; the name check backs up
// the picture.
TEST_F(DialogPicturesTest, PortraitLeaderboard) {
    open(480, 800);
    board();
    openBoard();
    take("leaderboard_portrait.png");
    ASSERT_TRUE(LeaderBoardC::frame());
    EXPECT_EQ(LeaderBoardC::frame()->name, "FramePortrait");
}

} // namespace
