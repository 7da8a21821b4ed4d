#include "StageFixture.h"
#include "cn/Quenzel/AppDescriptor.h"
#include "cn/Quenzel/VrinSharedObject.h"
#include "cn/Quenzel/ui/AboutBox.h"
#include "cn/Quenzel/ui/AboutBoxC.h"
#include "cn/Quenzel/ui/MoreGameC.h"
#include "cn/Quenzel/ui/MoreGameFrame.h"
#include "cn/Quenzel/ui/TopGameTemplate.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/storage/SharedObject.h"

#include <set>

namespace {

// A stand-in for the native extension: records every call and answers from a table.
class FakeExtension : public NativeExtension {
public:
    nlohmann::json call(const std::string& fn, const nlohmann::json& args) override {
        log.push_back({fn, args});
        auto it = results.find(fn);
        return it == results.end() ? nullptr : it->second;
    }
    std::vector<nlohmann::json> callsOf(const std::string& fn) const {
        std::vector<nlohmann::json> out;
        for (auto& [f, a] : log)
            if (f == fn) out.push_back(a);
        return out;
    }
    std::vector<std::pair<std::string, nlohmann::json>> log;
    std::map<std::string, nlohmann::json> results;
};

class BridgeTest : public StageFixture {
protected:
    std::shared_ptr<FakeExtension> installFake(const std::string& platform) {
        Vrin::setPlatformName(platform);
        auto fake = std::make_shared<FakeExtension>();
        NativeExtension::install(Vrin::EXTENSION_ID, fake);
        Vrin::instance(); // the context is made with the singleton
        return fake;
    }
    void status(const std::string& code, const std::string& level) { Vrin::extContext()->status.emit(code, level); }
};

TEST_F(BridgeTest, DesktopTakesEveryFallbackEvenWithAnExtension) {
    for (bool withExtension : {false, true}) {
        SCOPED_TRACE(withExtension);
        std::shared_ptr<FakeExtension> fake;
        if (withExtension) fake = installFake("Linux");
        EXPECT_NE(Vrin::MacAddress(), Vrin::MacAddress());
        EXPECT_EQ(Vrin::NetType(), "");
        EXPECT_EQ(Vrin::CountryCode(), "CN");
        Vrin::instance().ShowAd(true, "top", "fullscreen");
        Vrin::TrackEvent("a", "b", 1);
        Vrin::NativeLoading(true, "x");
        Vrin::NativeTrace("t");
        Vrin::NativeNote("n");
        Vrin::Vibrate();
        Vrin::instance().downLoadApp("https://store.example.com/app", "");
        if (fake) {
            EXPECT_TRUE(fake->log.empty());
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, "https://store.example.com/app");
}

// Only plain web addresses are opened, whatever the server sent.
TEST_F(BridgeTest, OnlyHttpAddressesWithoutControlCharactersAreOpened) {
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {{"https://a.example.com/x?y=1", true}, {"http://a.example.com", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},       {"https://a.example.com/\n--x", false}, {"-https://a", false},
                 {"", false},                          {"ftp://a.example.com", false}};
    for (const Case& c : cases) {
        opened.clear();
        Vrin::openURL(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

TEST_F(BridgeTest, AndroidCallsTheExtensionAndReadsItsTexts) {
    auto fake = installFake("Android");
    fake->results["NetType"] = "wifi";
    fake->results["MacAddress"] = 42; // not a text: absent
    EXPECT_EQ(Vrin::NetType(), "wifi");
    EXPECT_EQ(Vrin::MacAddress(), "");
    EXPECT_EQ(Vrin::CountryCode(), ""); // no result
    Vrin::TrackEvent("open2", "at", 5);
    EXPECT_EQ(fake->callsOf("TrackEvent").at(0), (nlohmann::json{"open2", "at", 5}));
    // Offline on Android the advertisement is not asked for; online it is.
    Vrin::instance().ShowAd(true, "top", "fullscreen");
    EXPECT_TRUE(fake->callsOf("ShowAd").empty());
    // On iOS it is, offline too.
    Vrin::setPlatformName("iPhone OS iOS 17");
    Vrin::instance().ShowAd(true, "top", "fullscreen");
    EXPECT_EQ(fake->callsOf("ShowAd").size(), 1u);
    Vrin::instance().downLoadApp("", "");
    EXPECT_EQ(fake->callsOf("DownloadApp").at(0), (nlohmann::json{"download", "", ""}));
    Vrin::instance().rateApp(); // no Apple id: nothing, no browser
    EXPECT_EQ(fake->callsOf("DownloadApp").size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(BridgeTest, NativeAlertHoldsOnePendingPair) {
    auto fake = installFake("Android");
    std::vector<std::string> ran;
    Vrin::NativeAlert("T", "M");
    EXPECT_EQ(fake->callsOf("NativeAlert").back(), (nlohmann::json{"T", "M", "OK"}));
    status("CLICK", "1"); // nothing for a second button
    Vrin::NativeAlert("A", "1", "a1", std::string("a2"), [&] { ran.push_back("a1"); }, [&] { ran.push_back("a2"); });
    Vrin::NativeAlert("B", "2", "b1", std::string(""), [&] { ran.push_back("b1"); }, [&] { ran.push_back("b2"); });
    EXPECT_EQ(fake->callsOf("NativeAlert").back(), (nlohmann::json{"B", "2", "b1", ""}));
    status("CLICK", "1");
    status("CLICK", "0"); // the first alert's actions were replaced
    EXPECT_EQ(ran, (std::vector<std::string>{"b2"}));
    // An action that opens the next alert: that one stays pending.
    Vrin::NativeAlert("C", "3", "c1", std::nullopt, [&] {
        ran.push_back("c1");
        Vrin::NativeAlert("D", "4", "d1", std::nullopt, [&] { ran.push_back("d1"); });
    });
    status("CLICK", "0");
    status("CLICK", "7");
    status("CLICK", "0");
    EXPECT_EQ(ran, (std::vector<std::string>{"b2", "c1"}));
    EXPECT_EQ(AlertBoxC::box(), nullptr); // nothing drawn
}

// Android, online: the extension is set up, the square advertisement asked for beside the
// loading screen, its answer awaited, and the start-up's mute report honoured.
TEST_F(BridgeTest, AndroidStartWaitsForTheAdvertisementAndReadsTheMuteReport) {
    struct Case {
        std::optional<double> answerAt; // after the loading screen shows
        std::optional<std::string> muteLevel;
        bool mute;
    } cases[] = {{1000, "false", true}, {std::nullopt, "true", false}, {4900, std::nullopt, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        auto fake = installFake("Android");
        serveConfig({{"status", "online"}, {"admobID", "abcdef0123"}});
        start();
        ASSERT_TRUE(runUntil([&] { return Vrin::instance().preloader() != nullptr; }));
        const double shown = clock.nowMs();
        EXPECT_EQ(fake->callsOf("InitExtension").at(0), (nlohmann::json{"abcdef0123"}));
        EXPECT_EQ(fake->callsOf("ShowAd").at(0), (nlohmann::json{true, "left", "square"}));
        auto pre = Vrin::instance().preloader();
        EXPECT_NEAR(pre->x(), 600 - pre->width() / 2, 0.01); // beside the advertisement
        status("ADEVENT", "2");                              // a touch on it is no answer
        if (c.answerAt) {
            run(*c.answerAt);
            status("ADEVENT", "1");
        }
        run(100);
        EXPECT_EQ(fake->callsOf("StartupReport").size(), c.answerAt ? 1u : 0u);
        if (c.muteLevel) status("MUTE", *c.muteLevel);
        ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
        // After an answer the screen stays 5 s more; without one the wait ends at 5 s.
        const double wait = (c.answerAt ? *c.answerAt + 5000 : 5000) + 500 + 1500;
        EXPECT_GE(calls[0].at - shown, wait);
        EXPECT_LE(calls[0].at - shown, wait + 5 * 1000.0 / 30);
        EXPECT_EQ(calls[0].mute, c.mute);
        EXPECT_EQ(fake->callsOf("ShowAd").back(), (nlohmann::json{false, "", ""}));
        status("ADEVENT", "0");
        status("MUTE", "false");
        run(1000);
        EXPECT_EQ(calls.size(), 1u);
    }
}

// A start-up alert and the exit question on the native path: each keeps its own actions.
TEST_F(BridgeTest, NativeExitQuestionDoesNotTakeTheStartUpAlertsActions) {
    auto fake = installFake("Android");
    Vrin::setPreferredLanguages(std::vector<std::string>{"zh-Hans-CN", "en"});
    serveConfig({{"status", "online"}, {"err", "app not found."}});
    start();
    ASSERT_TRUE(runUntil([&] { return !fake->callsOf("NativeAlert").empty(); }));
    EXPECT_EQ(fake->callsOf("NativeAlert").back()[0], "错误");
    press(plat::key::BACK);
    EXPECT_EQ(fake->callsOf("NativeAlert").back()[1], "确定退出游戏？");
    status("CLICK", "1"); // "取消" on the exit question
    EXPECT_TRUE(quitAt.empty());
    status("CLICK", "0"); // "OK" on the error alert: the start-up goes on
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    EXPECT_TRUE(quitAt.empty());
}

// Quitting writes the publisher's store and the game's before the process ends.
TEST_F(BridgeTest, QuittingWritesBothStores) {
    int gameFlushes = 0;
    Vrin::setBeforeQuit([&] { ++gameFlushes; });
    Vrin::storage().data()["rated"] = true; // not flushed yet
    Vrin::quitApp();
    EXPECT_EQ(gameFlushes, 1);
    EXPECT_EQ(quitAt.size(), 1u);
    std::ifstream file(tmp / (Vrin::STORAGE_NAME + ".json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(nlohmann::json::parse(file, nullptr, false)["rated"], true);
    Vrin::setBeforeQuit(nullptr);
}

// The publisher's own kind of store is the store of that name, and its flush answers with the
// store's status: written, or not.
TEST_F(BridgeTest, PublisherSharedObjectFlushAnswersWithTheStoresStatus) {
    auto notes = VrinSharedObject::getLocal("VrinNotes", tmp.string());
    notes->data()["seen"] = 3;
    EXPECT_EQ(notes->flush(), VrinSharedObject::FLUSHED);
    std::ifstream file(tmp / (plat::SharedObject::fileNameFor("VrinNotes") + ".json"));
    ASSERT_TRUE(file);
    EXPECT_EQ(nlohmann::json::parse(file, nullptr, false)["seen"], 3);

    plat::SharedObject& facades = Vrin::storage();
    VrinSharedObject::getLocal(Vrin::STORAGE_NAME, tmp.string())->data()["rated"] = true;
    EXPECT_EQ(facades.data()["rated"], true); // the facade's open store, not a copy

    std::ofstream(tmp / "not-a-folder") << "x";
    auto lost = VrinSharedObject::getLocal("VrinNotes", (tmp / "not-a-folder").string());
    lost->data()["seen"] = 4;
    EXPECT_EQ(lost->flush(1000), VrinSharedObject::FAILED);
}

TEST_F(BridgeTest, CarrierChannelsHandTheExitToTheExtension) {
    auto fake = installFake("Android");
    Vrin::setActiveGateway("CMCC");
    Vrin::instance().ExitGame();
    EXPECT_EQ(fake->callsOf("ExitGame").size(), 1u);
    EXPECT_TRUE(fake->callsOf("NativeAlert").empty());
}

// On iOS a "CTC" channel file gives way to "APPStore": no splash; the end of the start-up is
// tracked with the day of the month.
TEST_F(BridgeTest, IosOverridesTheChannelAndTracksTheStart) {
    auto fake = installFake("iPhone OS iOS 17");
    channelFile("CTC");
    start();
    run(100);
    EXPECT_EQ(Vrin::activeGateway(), "APPStore");
    EXPECT_FALSE(root->getChildByName("ctclogo"));
    // Offline, the advertisement is still asked for and awaited.
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(fake->callsOf("ShowAd").at(0), (nlohmann::json{true, "left", "square"}));
    auto track = fake->callsOf("TrackEvent");
    ASSERT_EQ(track.size(), 1u);
    EXPECT_EQ(track[0][0], "open2");
    EXPECT_GE(track[0][2].get<int>(), 1);
    EXPECT_LE(track[0][2].get<int>(), 31);
    EXPECT_FALSE(calls[0].mute);
}

class DrawnTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        start();
        ASSERT_TRUE(runUntil([&] { return !calls.empty(); }));
    }
};

TEST_F(DrawnTest, OneButtonAlertIsCentredAndAnswersOnlyAfterItSlidIn) {
    int ran = 0;
    Vrin::NativeAlert("Title", "Message", "OK", std::nullopt, [&] { ++ran; });
    auto box = AlertBoxC::box();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->btnCancel->visible());
    EXPECT_NEAR(box->btnOk->x(), (AlertBox::W - box->btnOk->width()) / 2, 0.01);
    EXPECT_NEAR(box->scaleX(), 480.0 / 540, 1e-6);
    EXPECT_NEAR(box->y(), -box->height(), 0.01);
    run(200);
    tap(box->btnOk); // still sliding in
    run(400);
    EXPECT_NEAR(box->y(), (480 - box->height()) / 2, 0.01);
    run(1000);
    EXPECT_EQ(AlertBoxC::box(), box);
    EXPECT_EQ(ran, 0);
    tap(box->btnOk);
    run(200);
    tap(box->btnOk); // again while sliding out: one action, once
    run(700);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(AlertBoxC::box(), nullptr);
    EXPECT_FALSE(box->parent());
}

TEST_F(DrawnTest, LastButtonPressedDuringTheSlideOutWinsAndAnActionMayOpenTheNext) {
    std::vector<std::string> ran;
    Vrin::NativeAlert("T", "M", "A", std::string("B"), [&] { ran.push_back("A"); },
                      [&] {
                          ran.push_back("B");
                          Vrin::NativeAlert("Next", "shown at once", "OK");
                      });
    auto box = alertUp();
    ASSERT_TRUE(box);
    tap(box->btnOk);
    run(200);
    tap(box->btnCancel);
    run(800);
    EXPECT_EQ(ran, (std::vector<std::string>{"B"}));
    ASSERT_TRUE(AlertBoxC::box());
    EXPECT_EQ(AlertBoxC::box()->txtTitle->text(), "Next");
}

TEST_F(DrawnTest, ShowScreenFitsToTheDesignBoxAndTheScreen) {
    struct Case {
        double W, H, w, h, endW;
    } cases[] = {{800, 480, 700, 400, 700 * 480.0 / 540}, {800, 480, 1000, 500, 720},
                 {1280, 720, 900, 600, 1080},         {1280, 720, 400, 300, 400 * 720.0 / 540},
                 {720, 1280, 600, 400, 720},          {600, 600, 600, 400, 540 * 600.0 / 860}};
    for (const Case& c : cases) {
        Vrin::resetForTests();
        VrinStage st = stage;
        st.width = c.W;
        st.height = c.H;
        Vrin::instance().Init(st, [](bool) {}, {}, 800, 480, true);
        auto box = plat::Sprite::create();
        box->graphics().beginFill(0xFFFFFF);
        box->graphics().drawRect(0, 0, c.w, c.h);
        Vrin::showScreen(box);
        EXPECT_NEAR(box->width(), c.endW, 0.5) << c.W << "x" << c.H << " " << c.w << "x" << c.h;
        const double once = box->width();
        Vrin::showScreen(box); // already there: left alone
        EXPECT_EQ(box->width(), once);
    }
}

TEST_F(DrawnTest, AboutBox) {
    for (const char* channel : {"GOOGLE", "CTC"}) {
        Vrin::setActiveGateway(channel);
        Vrin::instance().ShowAbout("赛车");
        auto box = AboutBoxC::box();
        ASSERT_TRUE(box);
        Vrin::instance().ShowAbout("again"); // one at a time
        EXPECT_EQ(AboutBoxC::box(), box);
        EXPECT_NEAR(box->scaleX(), 1.2 * 480.0 / 540, 1e-6);
        EXPECT_EQ(box->gametype->text(), "游戏类型：赛车");
        EXPECT_EQ(box->gamename->text(), "游戏名称：" + Vrin::AppName());
        EXPECT_EQ(box->gameversion->text(), "游戏版本：" + Vrin::AppVersion());
        const bool ctc = std::string(channel) == "CTC";
        EXPECT_EQ(box->ctcnote->visible(), ctc);
        EXPECT_NEAR(box->btnOk->y(), AboutBox::H - 88 - (ctc ? 0 : 15), 0.01);
        run(300);
        tap(box->btnOk); // sliding in: nothing
        run(400);
        EXPECT_EQ(AboutBoxC::box(), box);
        tap(box->btnOk);
        run(700);
        EXPECT_EQ(AboutBoxC::box(), nullptr);
    }
}

TEST_F(DrawnTest, MoreGamesWithoutTopGamesReportsAnEmptyView) {
    online();
    server.script(path("/record_ad.php"), {{200, "ok"}});
    Vrin::instance().ShowMoreGame();
    auto frame = MoreGameC::frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, "FrameLandscape");
    EXPECT_EQ(frame->txtCaption->currentFrame(), 4);
    run(700);
    tap(frame->btnClose);
    ASSERT_TRUE(pumpUntil([&] { return !server.requestsTo(path("/record_ad.php")).empty(); }));
    auto record = server.requestsTo(path("/record_ad.php"))[0].record;
    EXPECT_EQ(record["cid"], nlohmann::json::array());
    EXPECT_EQ(record["t"], "view");
    run(700);
    EXPECT_EQ(MoreGameC::frame(), nullptr);
    // Offline on the carrier "CTC": its game portal, nothing drawn.
    VrinSettings::setServerRoot("");
    Vrin::setActiveGateway("CTC");
    Vrin::instance().ShowMoreGame();
    EXPECT_EQ(MoreGameC::frame(), nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, Vrin::CARRIER_PORTAL);
}

// Each game's movie in its slot; a click on a slot reports it and opens its page, the close
// reports every game placed, a game whose movie failed included.
TEST_F(DrawnTest, MoreGamesPlacesTheTopGamesAndReportsClicksAndTheView) {
    online();
    server.script("/m/g1.png", {{200, png(0xFF00FF00, 120, 80)}});
    server.script("/m/g2.png", {{404, "gone"}});
    server.script(path("/record_ad.php"), {{200, "ok"}});
    nlohmann::json config = {{"status", "online"}, {"topgames", nlohmann::json::array()}};
    for (int i = 1; i <= 2; ++i)
        config["topgames"].push_back({{"id", "g" + std::to_string(i)},
                                      {"src", server.url("/m/g" + std::to_string(i) + ".png")},
                                      {"target", "https://store.example.com/g" + std::to_string(i)},
                                      {"appleID", std::to_string(i)}});
    server.script(path("/app_config.php"), {{200, config.dump()}});
    AppConfig::getConfig();
    ASSERT_TRUE(pumpUntil([&] {
        frame();
        return AppConfig::cfg().value("topgamesloaded", false);
    }));
    Vrin::instance().ShowMoreGame();
    auto temp = MoreGameC::temp();
    ASSERT_TRUE(temp);
    ASSERT_EQ(temp->slots[0]->numChildren(), 1); // the movie, centred on the slot
    EXPECT_NEAR(temp->slots[0]->getChildAt(0)->x(), -60, 0.01);
    EXPECT_EQ(temp->slots[1]->numChildren(), 0);
    auto tapSlot = [&](size_t i) {
        double x0, y0, x1, y1;
        temp->slotStageRect(i, &x0, &y0, &x1, &y1);
        root->pointerDown((x0 + x1) / 2, (y0 + y1) / 2, true);
        root->pointerUp((x0 + x1) / 2, (y0 + y1) / 2, true);
    };
    tapSlot(0); // still sliding in
    run(700);
    EXPECT_TRUE(opened.empty());
    tapSlot(0);
    tapSlot(1);
    tapSlot(2); // an empty slot
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, "https://store.example.com/g1");
    EXPECT_EQ(opened[1].first, "https://store.example.com/g2");
    tap(MoreGameC::frame()->btnClose);
    ASSERT_TRUE(pumpUntil([&] { return server.requestsTo(path("/record_ad.php")).size() == 3; }));
    // Reports sent in one frame may reach the server in either order.
    std::multiset<std::string> seen;
    for (auto& r : server.requestsTo(path("/record_ad.php"))) seen.insert(r.record["t"].get<std::string>() + r.record["cid"].dump());
    EXPECT_EQ(seen, (std::multiset<std::string>{R"(click["g1"])", R"(click["g2"])", R"(view["g1","g2"])"}));
}

TEST_F(DrawnTest, RatePromptAtMostOnceIn48HoursUntilRated) {
    const double now = static_cast<double>(clock.epochMs());
    struct Case {
        nlohmann::json stored;
        double random;
        bool shows;
    } cases[] = {
        {nlohmann::json::object(), 0.71, true},
        {nlohmann::json::object(), 0.7, false},
        {{{"rated", true}}, 0.99, false},
        {{{"previousRateNotice", now - 172800000}}, 0.99, false},
        {{{"previousRateNotice", now - 172800001}}, 0.99, true},
        {{{"previousRateNotice", now + 1000}}, 0.99, false}, // a clock set back
        {{{"previousRateNotice", now + 86400000}}, 0.99, false}, // by up to a day
        {{{"previousRateNotice", now + 86400001}}, 0.99, true},  // further: not believed
        {{{"previousRateNotice", 4.1e12}}, 0.99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump() + " " + std::to_string(c.random));
        AlertBoxC::resetForTests();
        Vrin::storage().data() = c.stored;
        int draws = 0;
        Vrin::setRandom([&] {
            ++draws;
            return c.random;
        });
        Vrin::instance().setCanDisturb(true);
        EXPECT_EQ(AlertBoxC::box() != nullptr, c.shows);
        if (c.stored.contains("rated")) {
            EXPECT_EQ(draws, 0);
        }
        if (c.shows) {
            EXPECT_EQ(Vrin::storage().data()["previousRateNotice"], now);
        }
    }
    // The Chinese prompt's rate button marks the app rated; "later" does not.
    Vrin::storage().data() = nlohmann::json::object();
    Vrin::setRandom([] { return 0.9; });
    EXPECT_TRUE(Vrin::instance().randomRate());
    auto box = alertUp();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->btnOk->txtCaption()->text(), "给'" + Vrin::AppName() + "'评分");
    EXPECT_EQ(box->btnCancel->txtCaption()->text(), "回头再说");
    tap(box->btnCancel);
    run(700);
    EXPECT_FALSE(Vrin::storage().data().contains("rated"));
    Vrin::storage().data() = nlohmann::json::object();
    EXPECT_TRUE(Vrin::instance().randomRate());
    box = alertUp();
    tap(box->btnOk);
    run(700);
    EXPECT_EQ(Vrin::storage().data()["rated"], true);
    EXPECT_FALSE(Vrin::instance().randomRate());
    Vrin::instance().setCanDisturb(false);
    EXPECT_EQ(AlertBoxC::box(), nullptr);
}

TEST_F(DrawnTest, CountryFlags) {
    EXPECT_TRUE(Vrin::getCountryFlag("cn")->bitmapData());
    EXPECT_TRUE(Vrin::getCountryFlag("CN")->bitmapData());
    for (const char* code : {"", "XX", "../cn", "c n"}) EXPECT_FALSE(Vrin::getCountryFlag(code)->bitmapData()) << code;
}

TEST(AppDescriptorTest, NameVersionAndId) {
    const std::string head = R"(<application xmlns="urn:app"><id>app.one</id><versionNumber>2.5</versionNumber>)";
    struct Case {
        std::string xml;
        std::string zh, en;
    } cases[] = {
        {head + "<name>Plain</name></application>", "Plain", "Plain"},
        {head + R"(<name><text xml:lang="zh">中文</text><text xml:lang="en">English</text></name></application>)", "中文", "English"},
        {head + R"(<name><text xml:lang="en">English</text></name></application>)", "English", "English"},
        {head + R"(<name><other>x</other></name></application>)", "app.one", "app.one"},
        {head + "</application>", "", ""},
        // Elements of another namespace do not count.
        {R"(<a:application xmlns:a="urn:app" xmlns:b="urn:other"><a:id>p</a:id><b:versionNumber>9</b:versionNumber>)"
         R"(<a:name>Prefixed</a:name></a:application>)",
         "Prefixed", "Prefixed"},
    };
    for (const Case& c : cases) {
        AppDescriptor d;
        ASSERT_TRUE(d.parse(c.xml)) << c.xml;
        EXPECT_EQ(d.name(true), c.zh) << c.xml;
        EXPECT_EQ(d.name(false), c.en) << c.xml;
    }
    AppDescriptor d;
    ASSERT_TRUE(d.parse(cases[5].xml));
    EXPECT_EQ(d.id(), "p");
    EXPECT_EQ(d.versionNumber(), "");
    EXPECT_FALSE(d.parse("not xml"));
}

} // namespace
