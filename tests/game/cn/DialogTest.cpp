/*
 * Drives the registration, leaderboard and campaign dialogs by taps and keys, and checks both what
 * they show and what they send. A test scripts the loopback server's replies, opens a dialog, and
 * then lets two kinds of time pass: pumpUntil() waits in real time for the network, while slide()
 * and settle() also move the manual clock that animations and time-outs follow. Buttons do not
 * answer while a dialog slides in, so a slide() comes before a tap that should count. Alerts are
 * recorded by the fixture, and a test presses their buttons by calling the stored actions.
 */
#include "DialogFixture.h"

#include <regex>

namespace {

// Helpers that read the open leaderboard by the names of its parts: n, s and f with a row number
// for name, score and flag, and mypos, myscore and myflag for the player.
class DialogTest : public DialogFixture {
protected:
    // Registers through the dialog that is open: name, Tab, password, OK.
    void fillIn(const std::string& name, const std::string& password) {
        // The tap gives the name field the focus and Tab passes it to the password. This stops
        // before OK, which the caller taps.
        tap(LoginC::inputID());
        type(name);
        press(plat::key::TAB);
        type(password);
    }
    // Scores fall by 10 a row, so row 10 has 1000 - 9 * 10 = 910. The player's score is a string
    // and the place a number, since the dialog must show both forms.
    nlohmann::json board(int rows) {
        nlohmann::json top = nlohmann::json::array();
        for (int i = 0; i < rows; ++i) top.push_back({{"n", "Player " + std::to_string(i + 1)}, {"s", 1000 - i * 10}, {"cc", "cn"}});
        return {{"mypos", 17}, {"myscore", "990"}, {"topplayers", top}};
    }
    std::string text(const std::string& name) {
        auto t = part<plat::TextField>(LeaderBoardC::content(), name);
        return t ? t->text() : "<none>";
    }
    // A flag shows where its picture exists (builds without the generated assets have none).
    static size_t drawn() { return VrinAssets::picture("Flag.CN") ? 1u : 0u; }
    size_t flags(const std::string& name) {
        auto f = part<plat::Sprite>(LeaderBoardC::content(), name);
        // 99 stands for a missing flag holder, a count that no test expects.
        return f ? static_cast<size_t>(f->numChildren()) : 99;
    }
};

// Follows the score of 1234 from the first call, through registration, to the leaderboard request
// that finally carries it.
TEST_F(DialogTest, RegisteringThroughTheDialogSignsInAndOpensTheLeaderboardForTheKeptScore) {
    online();
    server.script(path("/login.php"), {{200, R"({"result":"ok","profile":{"id":"u7","name":"Ada"}})"}});
    server.script(path("/leaderboard.php"), {{200, board(12).dump()}});
    User::showLeaderBoard(1234);
    ASSERT_EQ(alerts.size(), 1u); // no user yet: the offer to register, in Chinese on a desktop
    EXPECT_EQ(alerts[0].title, "连接设备");
    EXPECT_EQ(alerts[0].button1, "现在注册");
    EXPECT_EQ(alerts[0].button2, "稍后再说");
    EXPECT_TRUE(server.requests().empty());
    alerts[0].action1(); // the alert's first button
    ASSERT_TRUE(LoginC::frame());
    // A negative y means that the dialog starts above the stage and has yet to slide down.
    EXPECT_LT(LoginC::frame()->y(), 0);

    tap(part(LoginC::frame(), "btnClose")); // not armed while sliding in
    slide();
    ASSERT_TRUE(LoginC::frame());
    // Half the stage height of 480, with a pixel allowed for rounding.
    EXPECT_NEAR(LoginC::frame()->y() + LoginC::frame()->height() / 2, 240, 1);
    fillIn("Ada Lovelace", "s3cret");
    EXPECT_EQ(LoginC::inputID()->text(), "Ada Lovelace");
    EXPECT_EQ(LoginC::inputPassword()->text(), "s3cret");
    EXPECT_EQ(LoginC::inputPassword()->shown().find("s3cret"), std::string::npos); // masked
    tap(part(LoginC::frame(), "btnOk"));
    // Sign-in takes effect as soon as the reply is handled, but the leaderboard opens only after
    // the login dialog has slid away. The checks below fix that order.
    ASSERT_TRUE(pumpUntil([&] { return User::signedIn(); }));
    EXPECT_EQ(User::user()["id"], "u7");
    EXPECT_TRUE(LoginC::frame()); // sliding out
    EXPECT_FALSE(LeaderBoardC::frame());
    slide();
    EXPECT_FALSE(LoginC::frame());
    ASSERT_TRUE(LeaderBoardC::frame());

    auto reg = server.requestsTo(path("/login.php"));
    ASSERT_EQ(reg.size(), 1u);
    const nlohmann::json& r = reg[0].record;
    EXPECT_EQ(r["user"], "Ada Lovelace");
    EXPECT_EQ(r["password"], "s3cret");
    EXPECT_EQ(r["appid"], Vrin::AppID());
    EXPECT_EQ(r["country"], "CN");
    EXPECT_EQ(r["type"], "registe");
    EXPECT_TRUE(std::regex_match(r["device"].get<std::string>(), std::regex("[0-9A-F-]{36}")));

    // Waits for the filled row as well as the request, because the server sees the request before
    // the dialog has the reply.
    ASSERT_TRUE(pumpUntil([&] { return !server.requestsTo(path("/leaderboard.php")).empty() && text("n1") != ""; }));
    const nlohmann::json lb = server.requestsTo(path("/leaderboard.php"))[0].record;
    // Compares the whole record, so an extra field would fail the test too.
    EXPECT_EQ(lb, (nlohmann::json{{"user", "u7"}, {"appid", Vrin::AppID()}, {"score", 1234}}));
    EXPECT_EQ(text("n1"), "Player 1");
    EXPECT_EQ(text("s10"), "910"); // entry 10 is row 10; entries beyond are not shown
    EXPECT_EQ(text("mypos"), "17");
    EXPECT_EQ(text("myscore"), "990");
    EXPECT_EQ(flags("f3"), drawn());
    EXPECT_EQ(flags("myflag"), drawn());
    const double latest = User::board()["latest"].get<double>(); // stamped when the board came
    EXPECT_LE(latest, static_cast<double>(clock.epochMs()));
    // The board can arrive no earlier than the last slide(), which moved the clock by 600 ms;
    // pumpUntil() does not move it at all.
    EXPECT_GE(latest, static_cast<double>(clock.epochMs()) - 600);
}

// Covers three outcomes of OK: nothing sent while a field is empty, no alert for a reply that is
// not a usable object, and an alert when the server answers with an object that refuses.
TEST_F(DialogTest, EmptyFieldsSendNothingAndUnusableOrRefusedRepliesKeepTheDialogOpen) {
    online();
    Vrin::setPlatformName("Android Linux"); // an English phone without the native extension
    Vrin::setPreferredLanguages(std::vector<std::string>{"en-GB"});
    LoginC::show();
    slide();
    // Both fields are empty here; the later OK and Enter have a name but no password, and must
    // send nothing either.
    tap(part(LoginC::frame(), "btnOk"));
    tap(LoginC::inputID());
    type("bob");
    tap(part(LoginC::frame(), "btnOk")); // still no password
    press(plat::key::ENTER);
    advance(100);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(alerts.empty());

    tap(LoginC::inputPassword());
    type("pw");
    // One reply and what it should cause. An empty alert with refused set still means an alert,
    // only without text.
    struct Case {
        int status;
        std::string body;
        bool refused;
        std::string alert;
    } cases[] = {{200, "", false, ""},
                 {200, "hello", false, ""},
                 {200, "null", false, ""},
                 {200, "[1]", false, ""},
                 {500, std::string(500, '9'), false, ""},
                 {200, R"({"result":"name taken\u0007 already"})", true, "name taken already"},
                 {200, R"({"nothing":1})", true, ""}, // refused without a message
                 {200, "{\"result\":\"" + std::string(300, 'x') + "\"}", true, std::string(LoginC::MAX_MESSAGE, 'x')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 30));
        alerts.clear();
        server.script(path("/login.php"), {{c.status, c.body}});
        // Counts from here because requests add up over the cases. Waiting for one more makes sure
        // that this tap has sent its request before settle() looks for pending ones.
        const size_t before = server.requests().size();
        tap(part(LoginC::frame(), "btnOk"));
        ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == before + 1; }));
        EXPECT_TRUE(settle());
        // The next case taps OK without typing again, so the dialog must keep its texts as well as
        // stay open.
        ASSERT_TRUE(LoginC::frame()); // open for another try
        ASSERT_EQ(alerts.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(alerts[0].title, Vrin::AppName());
            EXPECT_EQ(alerts[0].message, c.alert);
            EXPECT_EQ(alerts[0].button1, "确定"); // also in English
        }
    }
    EXPECT_FALSE(User::signedIn());
    tap(part(LoginC::frame(), "btnClose"));
    slide();
    EXPECT_FALSE(LoginC::frame());
    EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 0);
}

// Follows one stored board through reuse, expiry, a failed fetch and a clock set back, counting
// requests to tell a fetch from a reuse.
TEST_F(DialogTest, ABoardIsReusedWithinTheHourAndFetchedAgainAfter) {
    online();
    // A user record without an id is enough to open the board without the offer to register.
    User::setUser({{"name", "no id"}});
    server.script(path("/leaderboard.php"), {{200, board(3).dump()}});
    User::showLeaderBoard(50);
    ASSERT_TRUE(pumpUntil([&] { return text("n1") == "Player 1"; }));
    EXPECT_FALSE(server.requests()[0].record.contains("user")); // the user record has no "id"
    EXPECT_EQ(text("n4"), "");
    EXPECT_EQ(flags("f1"), drawn());
    EXPECT_EQ(flags("myflag"), drawn());
    EXPECT_EQ(flags("f4"), 0u); // no row: no flag
    User::showLeaderBoard(60); // while it is open: the same dialog, filled again, no request
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 1);
    // Each refill puts a further flag on top of the earlier one, the newest on top.
    EXPECT_EQ(flags("f1"), 2 * drawn());
    EXPECT_EQ(flags("myflag"), 2 * drawn());
    EXPECT_EQ(flags("f4"), 0u);
    slide();
    tap(part(LeaderBoardC::frame(), "btnClose"));
    slide();
    EXPECT_FALSE(LeaderBoardC::frame());

    // Jumps the clock without running frames. With the slides before it the board is now about 59
    // minutes old, still inside the hour.
    clock.advance(59 * 60000);
    User::showLeaderBoard(70);
    slide();
    EXPECT_EQ(text("n2"), "Player 2");
    EXPECT_EQ(flags("f1"), drawn()); // a new dialog starts with one
    EXPECT_EQ(server.requests().size(), 1u);
    tap(part(LeaderBoardC::frame(), "btnClose"));
    slide();

    // Two more minutes make the board about 61 minutes old, so the next call must fetch.
    clock.advance(2 * 60000);
    server.script(path("/leaderboard.php"), {{200, "not json"}});
    User::showLeaderBoard(80);
    EXPECT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].record["score"], 80);
    EXPECT_EQ(text("n3"), "Player 3"); // the failed fetch shows the stored board

    // The device clock set back by days: the board's fetch time is not believed.
    clock.shiftEpoch(-3 * 86400000ll);
    User::showLeaderBoard(90);
    EXPECT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 3u);
}

// Each row breaks a different rule, and a bad value must blank only its own field and leave the
// rest of the row alone.
TEST_F(DialogTest, ServerTextsAndFlagsAreCheckedBeforeTheyAreShown) {
    online();
    User::setUser({{"id", 5}});
    // The first row has a name that is too long, a fraction as score and a country in small
    // letters, which still finds its flag. The second has control characters, a boolean score and
    // a path in place of a country. The third has a number as name and an unknown country, the
    // fourth lacks a name and a country, and the last is no object at all.
    nlohmann::json top = {{{"n", std::string(40, 'N')}, {"s", 1.5}, {"cc", "us"}},
                          {{"n", "line\nbreak\ttab"}, {"s", true}, {"cc", "../etc/passwd"}},
                          {{"n", 7}, {"s", nullptr}, {"cc", "ZZ"}},
                          {{"s", 3}},
                          "not an entry"};
    server.script(path("/leaderboard.php"), {{200, nlohmann::json{{"mypos", {1, 2}}, {"topplayers", top}}.dump()}});
    User::showLeaderBoard(1);
    ASSERT_TRUE(pumpUntil([&] { return text("n1") != ""; }));
    EXPECT_EQ(server.requests()[0].record["user"], 5);
    EXPECT_EQ(text("n1"), std::string(LeaderBoardC::MAX_NAME, 'N'));
    EXPECT_EQ(text("s1"), "1.5");
    // The line break stays and the tab goes, since only some control characters are removed.
    EXPECT_EQ(text("n2"), "line\nbreaktab");
    EXPECT_EQ(text("s2"), "");
    EXPECT_EQ(text("n3"), "7");
    EXPECT_EQ(text("n4"), "");
    EXPECT_EQ(text("s4"), "3");
    // The place was sent as an array, which has no text form here, so the field stays empty.
    EXPECT_EQ(text("mypos"), "");
    EXPECT_EQ(flags("f1"), drawn());
    EXPECT_EQ(flags("f2"), 0u);
    EXPECT_EQ(flags("f3"), 0u);
    EXPECT_EQ(flags("f4"), 0u);
}

// Only the size given to the layer changes between cases; the stage itself stays at 800 x 480.
TEST_F(DialogTest, DialogsFitTheScreenAndCentre) {
    struct Case {
        double w, h;
    } cases[] = {{800, 480}, {1280, 720}, {720, 1280}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        User::resetForTests();
        Vrin::attachSdkLayer(stage.get(), c.w, c.h, &keys);
        User::setUser({{"id", 1}});
        User::showLeaderBoard(1);
        slide();
        auto f = LeaderBoardC::frame();
        ASSERT_TRUE(f);
        // Layout follows the longer side: 1280 x 720 takes the landscape frame and 720 x 1280 the
        // portrait one.
        EXPECT_EQ(f->name, c.w > c.h ? "FrameLandscape" : "FramePortrait");
        EXPECT_LE(f->width(), c.w);
        EXPECT_LE(f->height(), c.h);
        EXPECT_NEAR(f->x() + f->width() / 2, c.w / 2, 1);
        EXPECT_NEAR(f->y() + f->height() / 2, c.h / 2, 1);
        // Ends this size's request before the next begins, so a late reply cannot reach the
        // following dialog.
        EXPECT_TRUE(settle());
    }
}

} // namespace

namespace {

// Shows the campaign twice, closing it the first time and choosing the download the second, to
// compare the two reports.
TEST_F(DialogTest, TheCampaignShowsByChanceAndItsHitAreasReportAndClose) {
    online();
    server.script("/m/camp.png", {{200, png(0xFF204080, 400, 300)}});
    server.script(path("/record_ad.php"), {{200, ""}});
    server.script(path("/app_config.php"),
                  {{200, nlohmann::json{{"compaign",
                                         {{"id", "camp"}, {"src", server.url("/m/camp.png")}, {"ratio", 0.2}, {"target", "https://games.example.com/app"}, {"appleID", "123"}}}}
                             .dump()}});
    std::vector<std::string> opened;
    AppConfig::setDownloadHandler([&](const std::string& target, const std::string& apple) { opened.push_back(target + " " + apple); });
    double chance = 0.1;
    // Reads chance by reference, so the test can change the draw between calls. A draw below the
    // ratio of 0.2 shows nothing, while one equal to it shows the campaign.
    AppConfig::setRandom([&] { return chance; });
    AppConfig::getConfig();
    ASSERT_TRUE(pumpUntil([] { return AppConfig::compaignAvailable(); }));

    AppConfig::showCompaign(); // 0.1 is below the ratio: nothing
    EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 0);
    chance = 0.2;
    AppConfig::showCompaign();
    ASSERT_EQ(Vrin::sdkLayer()->numChildren(), 1);
    auto movie = std::dynamic_pointer_cast<plat::Sprite>(Vrin::sdkLayer()->getChildAt(0));
    tap(part(movie, "btnClose")); // not yet: it is sliding in
    slide();
    // A campaign that was just shown is held back until SHOW_AGAIN_MS has passed, which is why the
    // clock jumps past it further down.
    EXPECT_FALSE(AppConfig::compaignAvailable()); // just shown
    // Measured after the slide, when the movie has reached its final place.
    const plat::Rect r = movie->getBounds(nullptr);
    tapAt(r.x + r.width / 2, r.y + r.height / 3); // the picture itself does nothing
    tap(part(movie, "btnClose"));
    ASSERT_TRUE(pumpUntil([&] { return server.requestsTo(path("/record_ad.php")).size() == 1; }));
    auto report = server.requestsTo(path("/record_ad.php"))[0].record;
    // The braces build a JSON array with one element, so the report must carry a list of ids and
    // not a plain string.
    EXPECT_EQ(report["cid"], nlohmann::json{"camp"});
    EXPECT_EQ(report["t"], "view");
    slide();
    EXPECT_EQ(Vrin::sdkLayer()->numChildren(), 0);
    EXPECT_TRUE(opened.empty());

    clock.advance(AppConfig::SHOW_AGAIN_MS + 1);
    AppConfig::showCompaign();
    slide();
    movie = std::dynamic_pointer_cast<plat::Sprite>(Vrin::sdkLayer()->getChildAt(0));
    tap(part(movie, "btnDownload"));
    slide();
    ASSERT_TRUE(pumpUntil([&] { return server.requestsTo(path("/record_ad.php")).size() == 2; }));
    // The second showing adds only a click, not a view followed by a click.
    EXPECT_EQ(server.requestsTo(path("/record_ad.php"))[1].record["t"], "click");
    EXPECT_EQ(opened, std::vector<std::string>{"https://games.example.com/app 123"});
}

// The draw of 0.5 is above the ratio of 0.2, so both the campaign and the rate prompt could
// appear; a single child on the layer shows that only one did.
TEST_F(DialogTest, AnInterruptionMomentWithACampaignShowsTheCampaignAndNothingElse) {
    online();
    server.script("/m/camp.png", {{200, png(0xFF204080, 400, 300)}});
    server.script(path("/app_config.php"),
                  {{200, nlohmann::json{{"compaign", {{"id", "camp"}, {"src", server.url("/m/camp.png")}, {"ratio", 0.2}}}}.dump()}});
    AppConfig::setRandom([] { return 0.5; });
    Vrin::setRandom([] { return 0.9; }); // the rate prompt would show if its turn came
    AppConfig::getConfig();
    ASSERT_TRUE(pumpUntil([] { return AppConfig::compaignAvailable(); }));
    Vrin::instance().setCanDisturb(true);
    ASSERT_EQ(Vrin::sdkLayer()->numChildren(), 1);
    // Finding btnClose tells that the one child is the campaign's movie.
    EXPECT_TRUE(part(std::dynamic_pointer_cast<plat::Sprite>(Vrin::sdkLayer()->getChildAt(0)), "btnClose"));
    Vrin::instance().setCanDisturb(false);
}

} // namespace

namespace {

// Checks size, layer order and removal for boxes on wide, tall and square screens.
TEST_F(DialogTest, ShowScreenFitsToTheScreenOnce) {
    struct Case {
        // Screen size, box size and the box's size once shown. Proportions are kept and small
        // boxes may grow: 400 x 300 becomes 533.3 x 400 on 1280 x 720, a factor of 4/3. There 900
        // x 600 stops at 1.2, where its height fills the 720.
        double W, H, w, h, endW, endH;
    } cases[] = {{800, 480, 700, 400, 622.2, 355.6},  {800, 480, 1000, 500, 720, 360}, {1280, 720, 900, 600, 1080, 720},
                 {1280, 720, 400, 300, 533.3, 400},   {720, 1280, 600, 400, 720, 480}, {600, 600, 300, 200, 209.3, 139.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " " + std::to_string(c.w));
        Vrin::attachSdkLayer(stage.get(), c.W, c.H, &keys);
        auto box = plat::Sprite::create();
        box->graphics().beginFill(0xFF0000);
        // A sprite takes its size from what is drawn in it, so the rectangle gives showScreen()
        // something to fit.
        box->graphics().drawRect(0, 0, c.w, c.h);
        box->graphics().endFill();
        Vrin::showScreen(box);
        EXPECT_NEAR(box->width(), c.endW, 0.1);
        EXPECT_NEAR(box->height(), c.endH, 0.1);
        // With this sprite on top, the layer could only become the last child again if the second
        // call raised it.
        stage->addChild(plat::Sprite::create()); // something of the game's above the layer
        Vrin::showScreen(box);                    // already shown: neither fitted nor raised again
        EXPECT_NEAR(box->width(), c.endW, 0.1);
        EXPECT_NE(stage->getChildAt(stage->numChildren() - 1), Vrin::sdkLayer());
        Vrin::removeScreen(box);
        EXPECT_EQ(box->parent(), nullptr);
        // Neither showing null nor removing a box that is already gone may fail.
        Vrin::showScreen(nullptr);
        Vrin::removeScreen(box);
    }
}

} // namespace
