#include "CnFixture.h"

#include <sys/resource.h>

#include <set>

#include "cn/Quenzel/AdMovieCache.h"
#include "platform/core/Application.h"

namespace {

class AppConfigTest : public CnFixture {
protected:
    // Asks for the configuration and counts "complete".
    void getConfig() {
        completes = 0;
        conn = AppConfig::dispatcher().scoped([this] { ++completes; });
        AppConfig::getConfig();
    }
    void expectOffline() {
        EXPECT_FALSE(AppConfig::isOnline());
        EXPECT_EQ(AppConfig::error(), "");
        EXPECT_FALSE(AppConfig::updateAvailable());
        EXPECT_FALSE(AppConfig::updateRequired());
        EXPECT_EQ(AppConfig::admobID(), VrinSettings::defaultAdmobID());
        EXPECT_FALSE(AppConfig::compaignAvailable());
        EXPECT_TRUE(AppConfig::topGames().empty());
        EXPECT_EQ(AppConfig::serverTime(), static_cast<double>(clock.epochMs()));
    }
    std::string movie(const std::string& name) const { return server.url("/m/" + name); }
    std::vector<std::string> downloads() const {
        std::vector<std::string> out;
        for (auto& p : server.paths())
            if (p.rfind("/m/", 0) == 0) out.push_back(p.substr(3));
        return out;
    }

    int completes = 0;
    plat::Connection conn;
};

TEST_F(AppConfigTest, OnlineConfigurationAnchorsTheServerClock) {
    online();
    Vrin::setActiveGateway("GOOGLE");
    server.script(path("/app_config.php"),
                  {{200, R"J({"status":"online","err":"","servertime":"1900000000000","admobID":"0123456789abcde",
                     "latest":{"version":"1.1","url":"https://games.example.com/get","desc":"Faster\u0007 trucks","required":true},
                     "appurl":"javascript:alert(1)"})J"}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
    EXPECT_EQ(completes, 1);
    auto sent = server.requestsTo(path("/app_config.php"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].record, (nlohmann::json{{"appid", "cn.kolvani.TorvexBrovik"}, {"version", "1.0.0"}, {"gateway", "GOOGLE"}}));
    EXPECT_TRUE(AppConfig::isOnline());
    EXPECT_EQ(AppConfig::error(), "");
    EXPECT_EQ(AppConfig::admobID(), "0123456789abcde");
    EXPECT_TRUE(AppConfig::updateAvailable());
    EXPECT_FALSE(AppConfig::updateRequired()); // a JSON true is not the text "true"
    EXPECT_EQ(AppConfig::latestUrl(), "https://games.example.com/get");
    EXPECT_EQ(AppConfig::latestDesc(), "Faster trucks");
    EXPECT_EQ(AppConfig::appURL(), ""); // not a web address
    EXPECT_EQ(AppConfig::serverTime(), 1.9e12);
    clock.advance(10000);
    clock.shiftEpoch(123456); // the device clock is not asked
    EXPECT_EQ(AppConfig::serverTime(), 1.9e12 + 10000);
    EXPECT_EQ(Vrin::serverTime(), 1.9e12 + 10000);
    EXPECT_EQ(Vrin::instance().ServerTime(), 1.9e12 + 10000);
    EXPECT_TRUE(AppConfig::topGames().empty());
    EXPECT_TRUE(settle());
    EXPECT_EQ(completes, 1);
}

TEST_F(AppConfigTest, UnusableRepliesLeaveItOfflineOnTheDeviceClock) {
    online();
    struct Case {
        int status;
        std::string body;
    } cases[] = {{200, ""}, {200, "hello"}, {200, "null"}, {200, "[1]"}, {200, "42"}, {200, "{\"status\":"},
                 {500, std::string(500, '7')}, {200, "{\"status\":\"offline\",\"servertime\":\"1e400\"}"},
                 {200, "{\"status\":\"online2\",\"servertime\":-5}"},
                 // Nested deeper than any reply the game takes: refused whole.
                 {200, "{\"status\":\"online\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 40));
        AppConfig::resetForTests();
        server.script(path("/app_config.php"), {{c.status, c.body}});
        clock.shiftEpoch(1000); // the device clock is not where the server clock would be
        getConfig();
        ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
        EXPECT_EQ(completes, 1);
        expectOffline();
    }
}

// An update offer needs a version to offer; anything else under "latest" is no offer.
TEST_F(AppConfigTest, AnUpdateOfferNeedsAVersion) {
    online();
    struct Case {
        std::string latest;
        std::string version; // empty: no offer
    } cases[] = {{R"("2.0")", ""},          {"[1,2]", ""},          {"{}", ""},
                 {R"({"version":""})", ""}, {R"({"version":[1]})", ""}, {R"({"version":"\u0007"})", ""},
                 {"null", ""},              {R"({"version":"2.0"})", "2.0"}, {R"({"version":3})", "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        AppConfig::resetForTests();
        server.script(path("/app_config.php"), {{200, R"({"status":"online","latest":)" + c.latest + "}"}});
        getConfig();
        ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
        EXPECT_TRUE(AppConfig::isOnline());
        EXPECT_EQ(AppConfig::updateAvailable(), !c.version.empty());
        EXPECT_EQ(AppConfig::latestVersion(), c.version);
    }
}

TEST_F(AppConfigTest, AReplyHeldPastTheTimeOutCompletesOnceOfflineAndIsIgnored) {
    online();
    server.script(path("/app_config.php"), {{200, "{\"status\":\"online\",\"servertime\":1900000000000}", true}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return server.holding() == 1; }));
    advance(4990);
    EXPECT_EQ(completes, 0);
    advance(10);
    EXPECT_EQ(completes, 1);
    expectOffline();
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return VrinServer::liveRequests() == 0; }));
    EXPECT_EQ(completes, 1);
    expectOffline();
}

TEST_F(AppConfigTest, RefusedConnectionAndNoServerCompleteAtOnce) {
    for (const char* root : {"http://127.0.0.1:1/quenzel", ""}) {
        SCOPED_TRACE(root);
        AppConfig::resetForTests();
        ASSERT_TRUE(VrinSettings::setServerRoot(root));
        getConfig();
        ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
        EXPECT_EQ(clock.nowMs(), 0);
        expectOffline();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AppConfigTest, ActivationReanchorsTheClockWithOneRequest) {
    online();
    plat::Options options;
    options.headless = true;
    plat::Application app(options);
    Vrin::instance().Init(&app, [](bool) {}, {}, 800, 480, /*silent=*/true);
    app.scheduler().dispatch(); // the hand-over: foreground handling starts
    struct Case {
        std::string reply;
        bool taken;
    } cases[] = {{"1950000000000", true}, {"1950000000000.5", true}, {"", false},       {"abc", false},
                 {"1e12", false},         {"-1950000000000", false}, {"12.5.3", false}, {std::string(500, '9'), false},
                 {"5", false}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.substr(0, 20));
        Vrin::anchorServerTime(1.7e12);
        server.script(path("/gettimer.php"), {{200, c.reply}});
        app.activation.emit(false);
        app.activation.emit(true);
        ASSERT_TRUE(pumpUntil([&] { return server.requestsTo(path("/gettimer.php")).size() == sent + 1; }));
        ++sent;
        ASSERT_TRUE(pumpUntil([&] { return urls.pending() == 0; }));
        frame(); // the reply's "taskdone"
        advance(5000);
        // The device clock counts whole milliseconds.
        EXPECT_NEAR(AppConfig::serverTime(), c.taken ? std::stod(c.reply) + 5000 : static_cast<double>(clock.epochMs()), 1);
        EXPECT_EQ(server.requestsTo(path("/gettimer.php")).back().record, (nlohmann::json{{"appid", Vrin::AppID()}}));
    }
    EXPECT_EQ(server.requestsTo(path("/gettimer.php")).size(), sent);
    Vrin::resetForTests();
}

TEST_F(AppConfigTest, MoviesComeOneAtATimeInListOrderPastAFailureAndAHang) {
    online();
    VrinSettings::limits().downloadTimeoutMs = 1500; // the hang ends here
    server.script("/m/camp.png", {{200, png(0xFFFF0000)}});
    server.script("/m/g1.png", {{200, png(0xFF00FF00)}});
    server.script("/m/g2.png", {{404, "gone"}});
    server.script("/m/g3.png", {{200, png(), true}});
    server.script("/m/g4.png", {{200, "<html>not a picture</html>"}});
    server.script("/m/g5.png", {{200, png(0xFF0000FF)}});
    nlohmann::json config = {{"status", "online"},
                             {"compaign", {{"id", "camp"}, {"src", movie("camp.png")}, {"ratio", 0.2}}},
                             {"topgames", nlohmann::json::array()}};
    for (int i = 1; i <= 5; ++i)
        config["topgames"].push_back({{"id", "g" + std::to_string(i)}, {"src", movie("g" + std::to_string(i) + ".png")}});
    server.script(path("/app_config.php"), {{200, config.dump()}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
    ASSERT_TRUE(pumpUntil([&] { return server.holding() == 1; }));
    EXPECT_EQ(downloads(), (std::vector<std::string>{"camp.png", "g1.png", "g2.png", "g3.png"})); // g4 waits for g3
    EXPECT_TRUE(AppConfig::topGames().empty()); // still loading
    EXPECT_TRUE(AppConfig::compaignAvailable());
    ASSERT_TRUE(pumpUntil([&] { return AppConfig::cfg().value("topgamesloaded", false); }, 6));
    server.release();
    EXPECT_EQ(downloads(), (std::vector<std::string>{"camp.png", "g1.png", "g2.png", "g3.png", "g4.png", "g5.png"}));
    auto games = AppConfig::topGames();
    ASSERT_EQ(games.size(), 5u);
    const bool loaded[] = {true, false, false, false, true};
    for (size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(games[i].entry["id"], "g" + std::to_string(i + 1));
        EXPECT_EQ(games[i].mc != nullptr, loaded[i]) << i;
    }
    ASSERT_TRUE(games[4].mc);
    EXPECT_EQ(games[4].mc->argb(0, 0), 0xFF0000FFu);
    EXPECT_EQ(AppConfig::compaignMovie()->argb(0, 0), 0xFFFF0000u);
    EXPECT_EQ(filesUnder(docs), (std::vector<std::string>{"camp.not", "g1.ad", "g5.ad"}));
}

TEST_F(AppConfigTest, ASecondStartUsesTheCacheAndDownloadsNothing) {
    online();
    server.script("/m/camp.png", {{200, png(0xFFFF0000)}});
    server.script("/m/g1.png", {{200, png(0xFF00FF00)}});
    nlohmann::json config = {{"compaign", {{"id", "camp"}, {"src", movie("camp.png")}}},
                             {"topgames", {{{"id", "g1"}, {"src", movie("g1.png")}}}}};
    server.script(path("/app_config.php"), {{200, config.dump()}});
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        AppConfig::resetForTests();
        getConfig();
        ASSERT_TRUE(pumpUntil([&] { return AppConfig::cfg().value("topgamesloaded", false); }));
        EXPECT_TRUE(AppConfig::compaignAvailable());
        ASSERT_EQ(AppConfig::topGames().size(), 1u);
        EXPECT_EQ(AppConfig::topGames()[0].mc->argb(0, 0), 0xFF00FF00u);
    }
    EXPECT_EQ(downloads(), (std::vector<std::string>{"camp.png", "g1.png"}));
}

TEST_F(AppConfigTest, HostileIdsAndAddressesAreRefusedAndNothingIsWrittenOutside) {
    online();
    VrinSettings::limits().maxTopGames = 20; // every entry below is tried
    server.script("/m/ok.png", {{200, png()}});
    server.script("/m/redirect-file", {{302, "", false, "file:///etc/hostname"}});
    server.script("/m/redirect-ftp", {{302, "", false, "ftp://127.0.0.1/evil.png"}});
    const std::string ok = movie("ok.png");
    nlohmann::json games = {
        {{"id", "../evil"}, {"src", ok}},
        {{"id", ".."}, {"src", ok}},
        {{"id", "a/b"}, {"src", ok}},
        {{"id", "a\\b"}, {"src", ok}},
        {{"id", ""}, {"src", ok}},
        {{"id", std::string(65, 'x')}, {"src", ok}},
        {{"id", {{"x", 1}}}, {"src", ok}},
        {{"src", ok}},
        "not an entry",
        {{"id", "file"}, {"src", "file:///etc/hostname"}},
        {{"id", "plain"}, {"src", "http://games.example.com/x.png"}},
        {{"id", "redirect1"}, {"src", movie("redirect-file")}},
        {{"id", "redirect2"}, {"src", movie("redirect-ftp")}},
        {{"id", "nosrc"}},
        {{"id", "good_one-2"}, {"src", ok}},
    };
    server.script(path("/app_config.php"), {{200, nlohmann::json{{"compaign", "not an object"}, {"topgames", games}}.dump()}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return AppConfig::cfg().value("topgamesloaded", false); }));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(downloads(), (std::vector<std::string>{"redirect-file", "redirect-ftp", "ok.png"}));
    auto list = AppConfig::topGames();
    ASSERT_EQ(list.size(), games.size());
    for (size_t i = 0; i + 1 < list.size(); ++i) EXPECT_FALSE(list[i].mc) << i;
    EXPECT_TRUE(list.back().mc);
    EXPECT_EQ(filesUnder(tmp), (std::vector<std::string>{"documents/good_one-2.ad"}));
    EXPECT_FALSE(AppConfig::compaignAvailable());
}

// Lists of pictures cannot multiply memory: a reply's list is cut to the cap, entries naming one
// movie share its one decoded picture, and a picture over the pixel cap (here 4096 x 4096) is
// refused before it is decoded; each refusal is traced. The test reports what stays decoded.
TEST_F(AppConfigTest, PictureListsKeepMemoryBounded) {
    online();
    const auto& limits = VrinSettings::limits();
    ASSERT_LT(limits.maxMoviePixels, 4096 * 4096);
    server.script("/m/banner.png", {{200, png(0xFF00FF00, 400, 240)}});
    server.script("/m/huge.png", {{200, png(0xFF0000FF, 4096, 4096)}});
    struct Case {
        const char* what;
        std::string src;
        bool oneId;
        size_t downloads, decoded;
        const char* trace;
    } cases[] = {
        {"forty entries of one movie", movie("banner.png"), true, 1, 1, "only the first 12 are taken"},
        {"forty movies of 4096 x 4096", movie("huge.png"), false, limits.maxTopGames, 0, "4096 x 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppConfig::resetForTests();
        std::error_code ec;
        fs::remove_all(docs, ec);
        const size_t before = downloads().size();
        nlohmann::json config = {{"status", "online"}, {"topgames", nlohmann::json::array()}};
        for (int i = 0; i < 40; ++i)
            config["topgames"].push_back({{"id", c.oneId ? std::string("same") : "big" + std::to_string(i)}, {"src", c.src}});
        server.script(path("/app_config.php"), {{200, config.dump()}});
        testing::internal::CaptureStderr();
        getConfig();
        const bool loaded = pumpUntil([&] { return AppConfig::cfg().value("topgamesloaded", false); }, 20);
        const std::string traces = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded);
        EXPECT_NE(traces.find(c.trace), std::string::npos) << traces.substr(0, 2000);
        const auto games = AppConfig::topGames();
        EXPECT_EQ(games.size(), limits.maxTopGames);
        EXPECT_EQ(downloads().size() - before, c.downloads);
        std::set<const plat::Image*> pictures;
        size_t bytes = 0;
        for (const auto& g : games)
            if (g.mc && pictures.insert(g.mc.get()).second) bytes += g.mc->pixels.size();
        EXPECT_EQ(pictures.size(), c.decoded);
        EXPECT_LE(bytes, static_cast<size_t>(limits.maxMoviePixels) * 4);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::cout << c.what << ": " << pictures.size() << " decoded picture(s), " << bytes << " bytes of pixels; peak resident "
                  << usage.ru_maxrss / 1024 << " MB\n";
    }
}

// Every redirect hop of a picture download meets the first request's rule (plain http only to
// this machine, https otherwise): a loopback server that sends the download on to another host
// name is not followed there, however many hops lie between.
TEST_F(AppConfigTest, EveryRedirectHopOfADownloadIsCheckedAgain) {
    online();
    const std::string port = server.url("").substr(std::string("http://127.0.0.1").size());
    // "*.localhost" reaches this machine (curl resolves it so), yet it is another host name.
    const std::string elsewhere = "http://games.localhost" + port;
    server.script("/m/far.png", {{200, png(0xFFFF0000)}});
    server.script("/m/near.png", {{200, png(0xFF00FF00)}});
    server.script("/m/to-other-host", {{302, "", false, elsewhere + "/m/far.png"}});
    server.script("/m/to-loopback", {{301, "", false, server.url("/m/near.png")}});
    server.script("/m/relative", {{307, "", false, "/m/near.png"}});
    server.script("/m/hop1", {{302, "", false, server.url("/m/hop2")}});
    server.script("/m/hop2", {{302, "", false, elsewhere + "/m/far.png"}});
    server.script("/m/with-user", {{302, "", false, "http://user:secret@127.0.0.1" + port + "/m/far.png"}});
    server.script("/m/circle", {{302, "", false, "/m/circle"}});
    struct Case {
        const char* start;
        bool loaded;
    } cases[] = {{"to-other-host", false}, {"to-loopback", true}, {"relative", true},
                 {"hop1", false},          {"with-user", false},  {"circle", false}};
    nlohmann::json games = nlohmann::json::array();
    for (const Case& c : cases) games.push_back({{"id", c.start}, {"src", movie(c.start)}});
    server.script(path("/app_config.php"), {{200, nlohmann::json{{"topgames", games}}.dump()}});
    testing::internal::CaptureStderr();
    getConfig();
    const bool loaded = pumpUntil([&] { return AppConfig::cfg().value("topgamesloaded", false); });
    const std::string traces = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded);
    const auto list = AppConfig::topGames();
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].mc != nullptr, cases[i].loaded) << cases[i].start;
    const auto got = downloads();
    EXPECT_EQ(std::count(got.begin(), got.end(), "far.png"), 0); // never reached through another name
    EXPECT_EQ(std::count(got.begin(), got.end(), "circle"), 1 + AdMovieCache::MAX_REDIRECTS);
    EXPECT_NE(traces.find("plain http only to this machine"), std::string::npos) << traces;
    EXPECT_NE(traces.find("more than 5 redirects"), std::string::npos) << traces;
    EXPECT_EQ(filesUnder(docs), (std::vector<std::string>{"relative.ad", "to-loopback.ad"}));
}

TEST_F(AppConfigTest, EmptyTopGamesAreLoadedAtOnce) {
    online();
    server.script(path("/app_config.php"), {{200, "{\"topgames\":[]}"}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return completes > 0; }));
    EXPECT_TRUE(AppConfig::cfg().value("topgamesloaded", false));
    EXPECT_TRUE(AppConfig::topGames().empty());
}

TEST_F(AppConfigTest, TheCampaignIsAvailableAgainOnlyMoreThanAnHourAfterItWasShown) {
    online();
    server.script("/m/camp.png", {{200, png()}});
    server.script(path("/app_config.php"), {{200, nlohmann::json{{"compaign", {{"id", "c"}, {"src", movie("camp.png")}}}}.dump()}});
    getConfig();
    ASSERT_TRUE(pumpUntil([&] { return AppConfig::compaignAvailable(); }));
    AppConfig::markCompaignShown();
    EXPECT_FALSE(AppConfig::compaignAvailable());
    clock.advance(AppConfig::SHOW_AGAIN_MS);
    EXPECT_FALSE(AppConfig::compaignAvailable());
    clock.advance(1);
    EXPECT_TRUE(AppConfig::compaignAvailable());
}

TEST_F(AppConfigTest, AdvertisementReportsCarryTheIdsTypeAndDevice) {
    online();
    server.script(path("/record_ad.php"), {{200, ""}});
    AppConfig::reportCompaign({"c1", "c2"}, "view");
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 1; }));
    auto r = server.requests()[0].record;
    EXPECT_EQ(r["cid"], (nlohmann::json{"c1", "c2"}));
    EXPECT_EQ(r["t"], "view");
    EXPECT_EQ(r["device"].get<std::string>().size(), 36u);
}

} // namespace
