#include "StageFixture.h"
#include "cn/Quenzel/ui/AboutBoxC.h"
#include "cn/Quenzel/ui/LoginC.h"
#include "cn/Quenzel/ui/MoreGameC.h"

namespace {

using StartupTest = StageFixture;

// No server configured (the default): black, then the loading screen for more than 5 s, and
// the game about 7 s after Init, unmuted, once.
TEST_F(StartupTest, OfflineStartHandsOverAfterTheLoadingScreenOnce) {
    start();
    run(1000);
    auto pre = Vrin::instance().preloader();
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->loadingTxt->currentFrame(), 2); // Chinese on a desktop
    EXPECT_NEAR(pre->width(), 1.5 * 160, 0.01);
    EXPECT_NEAR(pre->x(), (800 - pre->width()) / 2, 0.01); // centred: no advertisement beside it
    EXPECT_NEAR(Vrin::fitScale(), 480.0 / 540, 1e-9);
    run(5000);
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }, 3000));
    const double expected = 100 + 5000 + 500 + 1500;
    EXPECT_GE(calls[0].at, expected);
    EXPECT_LE(calls[0].at, expected + 6 * 1000.0 / 30); // the file, the reply and a few frames
    EXPECT_FALSE(calls[0].mute);
    EXPECT_FALSE(Vrin::instance().preloader());
    EXPECT_EQ(Vrin::sdkLayer()->alpha(), 1);
    EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 1); // only its invisible outline
    run(10000);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(server.requests().empty());
}

// With a server: the configuration 100 ms after Init, the sign-in about 5 s after the reply,
// the game 2 s after that.
TEST_F(StartupTest, OnlineStartRequestsInOrderWithTheirTimings) {
    serveConfig({{"status", "online"}, {"err", ""}, {"servertime", "1900000000000"}});
    watch("/app_config.php");
    watch("/login.php");
    start();
    runWatching(9000);
    ASSERT_EQ(calls.size(), 1u);
    const double config = firstSeen["/app_config.php"], login = firstSeen["/login.php"];
    EXPECT_GE(config, 100);
    EXPECT_LE(config, 100 + 3 * 1000.0 / 30);
    EXPECT_GT(login - config, 5000);
    EXPECT_LT(login - config, 5000 + 4 * 1000.0 / 30);
    EXPECT_GE(calls[0].at - login, 1900);
    EXPECT_LE(calls[0].at - login, 2000 + 3 * 1000.0 / 30);
    auto paths = server.paths();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], path("/app_config.php"));
    EXPECT_EQ(paths[1], path("/login.php"));
}

// A configuration request that never answers: the client's 5 s time-out, then the loading
// screen as offline.
TEST_F(StartupTest, ConfigurationTimeOutGoesOnOffline) {
    online();
    server.script(path("/app_config.php"), {{200, "{}", true}});
    start();
    run(200, false);
    EXPECT_FALSE(Vrin::instance().preloader());
    run(5000, false); // the time-out, in virtual time
    server.release();
    ASSERT_TRUE(Vrin::instance().preloader());
    EXPECT_FALSE(AppConfig::isOnline());
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }, 8000));
    EXPECT_GE(calls[0].at, 100 + 5000 + 5000 + 500 + 1500);
}

TEST_F(StartupTest, ChannelFile) {
    struct Case {
        std::string text;
        bool accepted;
        std::string channel;
        double pause;
    } cases[] = {
        {"CTC\r\n", true, "CTC", 3000},     {" CTC", true, "CTC", 3000},          {"GOOGLE\r\n\r\n", false, "GOOGLE", 0},
        {"C T C", false, "GOOGLE", 0},      {"", false, "GOOGLE", 0},             {"ctc", false, "GOOGLE", 0},
        {"DEVELOP\n", true, "DEVELOP", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        channelFile(c.text);
        calls.clear();
        start();
        run(100);
        EXPECT_EQ(Vrin::activeGateway(), c.channel);
        EXPECT_EQ(root->getChildByName("ctclogo") != nullptr, c.pause == 3000);
        if (c.pause == 3000) {
            auto logo = root->getChildByName("ctclogo");
            EXPECT_GE(logo->width(), 800 - 0.01); // covers the screen
            EXPECT_GE(logo->height(), 480 - 0.01);
            run(2800);
            EXPECT_TRUE(root->getChildByName("ctclogo"));
            EXPECT_FALSE(Vrin::instance().preloader());
            run(300);
            EXPECT_FALSE(root->getChildByName("ctclogo"));
        }
        run(9000);
        // A refused id stops the start-up for good: black, nothing shown, no game.
        EXPECT_EQ(calls.size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_FALSE(Vrin::instance().preloader());
            EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 1);
        }
    }
}

// The server does not know the application, and names a required update: the error alert,
// then the update offer; taking it opens the address and quits 3 s later, the game never runs.
TEST_F(StartupTest, ErrorAlertThenRequiredUpdateOpensAndQuits) {
    serveConfig({{"status", "online"},
                 {"err", "app not found."},
                 {"latest", {{"version", "2.0"}, {"url", "https://games.example.com/get"}, {"desc", "New trucks"}, {"required", "true"}}}});
    start();
    auto box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtTitle->text(), "错误");
    EXPECT_EQ(box->txtMessage->text(), "服务器未配置此应用，请联系运营人员配置:" + Vrin::AppID());
    EXPECT_FALSE(box->btnCancel->visible());
    tap(box->btnOk);
    run(700);
    box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtTitle->text(), "发现新版本：2.0");
    EXPECT_EQ(box->txtMessage->text(), "New trucks");
    EXPECT_FALSE(box->btnCancel->visible());
    tap(box->btnOk);
    ASSERT_TRUE(runUntil([&] { return !opened.empty(); }, 2000));
    EXPECT_EQ(opened[0].first, "https://games.example.com/get");
    ASSERT_TRUE(runUntil([&] { return !quitAt.empty(); }, 4000));
    EXPECT_NEAR(quitAt[0] - opened[0].second, 3000, 1000.0 / 30 + 1);
    run(5000);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Vrin::instance().preloader()); // the loading screen stays to the end
}

TEST_F(StartupTest, OptionalUpdateDeclinedStartsTheGameAndVersionAlertNamesTheChannel) {
    serveConfig({{"status", "online"},
                 {"err", "version of gateway not found."},
                 {"latest", {{"version", "1.2"}, {"url", "https://games.example.com/get"}, {"desc", "d"}}}});
    start();
    auto box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtMessage->text(), "服务器未配置此应用在GOOGLE上的版本" + Vrin::AppVersion() + "，请联系运营人员配置!");
    tap(box->btnOk);
    run(700);
    box = alertUp();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->btnCancel->visible());
    EXPECT_EQ(box->btnCancel->txtCaption()->text(), "稍后");
    tap(box->btnCancel);
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }, 3000));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(quitAt.empty());
}

// Escape during the loading screen opens the exit prompt; the start-up's error alert raised
// meanwhile waits for it instead of being lost, and the start-up goes on after it.
TEST_F(StartupTest, ExitPromptDuringLoadingThenTheErrorAlert) {
    serveConfig({{"status", "online"}, {"err", "app not found."}});
    start();
    run(2000);
    press(plat::key::ESC);
    auto box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtMessage->text(), "确定退出游戏？");
    EXPECT_EQ(box->txtTitle->text(), Vrin::AppName());
    run(5000); // the sign-in and the error alert come meanwhile
    EXPECT_EQ(AlertBoxC::waiting(), 1u);
    press(plat::key::ESC); // a second Escape answers the prompt with its "取消"
    run(700);
    EXPECT_TRUE(quitAt.empty());
    box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->txtTitle->text(), "错误");
    tap(box->btnOk);
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }, 3000));
    EXPECT_TRUE(quitAt.empty());
}

// After the start: background silences, foreground restores and reads the server time once.
TEST_F(StartupTest, ForegroundAndBackground) {
    serveConfig({{"status", "online"}, {"servertime", "1900000000000"}});
    server.script(path("/gettimer.php"), {{200, "1950000000000"}});
    std::vector<float> volumes;
    Vrin::setGlobalVolumeSink([&](float v) { volumes.push_back(v); });
    start();
    run(1000);
    activation.emit(false); // during the start-up: left alone
    activation.emit(true);
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    EXPECT_TRUE(volumes.empty());
    activation.emit(false);
    EXPECT_EQ(volumes, (std::vector<float>{0}));
    activation.emit(true);
    EXPECT_EQ(volumes, (std::vector<float>{0, 1}));
    ASSERT_TRUE(pumpUntil([&] { return server.requestsTo(path("/gettimer.php")).size() == 1; }));
    run(500);
    EXPECT_EQ(server.requestsTo(path("/gettimer.php")).size(), 1u);
    // Escape after the start still asks before quitting; OK quits.
    press(plat::key::ESC);
    auto box = alertUp();
    ASSERT_TRUE(box);
    tap(box->btnOk);
    run(700);
    EXPECT_EQ(quitAt.size(), 1u);
}


// The stage's scale mode: "noScale" while the start-up runs, the one found restored for the
// game; a stage the runtime scales from the design size gets its publisher layer brought back
// to that size. The normal and the silent start alike.
TEST_F(StartupTest, ScaleModeIsKeptAsideDuringTheStartUp) {
    struct Case {
        const char* mode;
        bool silent;
        double scaleX, scaleY;
    };
    const Case cases[] = {
        {"noScale", false, 1, 1},
        {"showAll", false, 800.0 / 1280, 480.0 / 720},
        {"exactFit", true, 800.0 / 1280, 480.0 / 720},
        {"noBorder", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        std::string mode = c.mode;
        std::vector<std::string> modeAtCallback;
        stage.width = 1280;
        stage.height = 720;
        stage.scaleMode = [&] { return mode; };
        stage.setScaleMode = [&](const std::string& m) { mode = m; };
        Vrin::instance().Init(
            stage, [&](bool) { modeAtCallback.push_back(mode); }, {}, 800, 480, c.silent);
        if (!c.silent) {
            run(1000);
            EXPECT_EQ(mode, "noScale");
        }
        ASSERT_TRUE(runUntil([&] { return !modeAtCallback.empty(); }));
        EXPECT_EQ(modeAtCallback, std::vector<std::string>{c.mode});
        EXPECT_EQ(mode, c.mode);
        EXPECT_NEAR(Vrin::sdkLayer()->scaleX(), c.scaleX, 1e-9);
        EXPECT_NEAR(Vrin::sdkLayer()->scaleY(), c.scaleY, 1e-9);
    }
}

// The loading screen is never still: its wheel turns and its glint moves on every frame of
// the wait, on the stage's own tweens.
TEST_F(StartupTest, TheLoadingScreenAnimatesThroughoutTheWait) {
    start();
    run(1000);
    auto pre = Vrin::instance().preloader();
    ASSERT_TRUE(pre);
    double turn = pre->wheel()->rotation(), glint = pre->sheen()->x();
    for (int i = 0; i < 12; ++i) {
        run(400);
        ASSERT_TRUE(Vrin::instance().preloader()) << i;
        EXPECT_NE(pre->wheel()->rotation(), turn) << i;
        EXPECT_NE(pre->sheen()->x(), glint) << i;
        turn = pre->wheel()->rotation();
        glint = pre->sheen()->x();
    }
}

// On a desktop every drawn dialog answers the keyboard once it has slid in: Enter with its
// default button, Escape with its cancelling one, or with its only button; an Escape that a
// dialog took opens no quit prompt besides.
TEST_F(StartupTest, DrawnDialogsAnswerEnterAndEscape) {
    start();
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    std::vector<std::string> ran;
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> up;
        int key;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"about, Escape", [] { Vrin::instance().ShowAbout("越野竞速"); }, [] { return AboutBoxC::box() != nullptr; },
         plat::key::ESC, {}},
        {"about, Enter", [] { Vrin::instance().ShowAbout("越野竞速"); }, [] { return AboutBoxC::box() != nullptr; },
         plat::key::ENTER, {}},
        {"more games, Escape", [] { MoreGameC::show(); }, [] { return MoreGameC::frame() != nullptr; }, plat::key::ESC, {}},
        {"more games, Enter", [] { MoreGameC::show(); }, [] { return MoreGameC::frame() != nullptr; }, plat::key::ENTER, {}},
        {"registration, Escape", [] { LoginC::show(); }, [] { return LoginC::frame() != nullptr; }, plat::key::ESC, {}},
        {"one button, Escape",
         [&] { Vrin::NativeAlert("错误", "one", "OK", std::nullopt, [&] { ran.push_back("ok"); }); },
         [] { return AlertBoxC::box() != nullptr; }, plat::key::ESC, {"ok"}},
        {"two buttons, Enter",
         [&] {
             Vrin::NativeAlert("t", "two", "OK", std::string("Cancel"), [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
         },
         [] { return AlertBoxC::box() != nullptr; }, plat::key::ENTER, {"ok"}},
        {"two buttons, Escape",
         [&] {
             Vrin::NativeAlert("t", "two", "OK", std::string("Cancel"), [&] { ran.push_back("ok"); }, [&] { ran.push_back("cancel"); });
         },
         [] { return AlertBoxC::box() != nullptr; }, plat::key::ESC, {"cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        c.open();
        run(700); // slid in
        ASSERT_TRUE(c.up());
        press(c.key);
        run(700); // slid out
        EXPECT_FALSE(c.up());
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(AlertBoxC::box()) << "a quit prompt besides";
        EXPECT_TRUE(quitAt.empty());
    }
}

} // namespace
