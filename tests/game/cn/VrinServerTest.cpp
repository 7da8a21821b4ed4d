#include "CnFixture.h"

#include <cstdlib>
#include <fstream>

namespace {

class VrinServerTest : public CnFixture {
protected:
    // Sends a request and counts its "taskdone" events.
    VrinRequestPtr send(int* done, const nlohmann::json& record = {{"appid", "x"}}) {
        auto r = VrinServer::getAppConfig(record);
        r->addTaskDoneListener([done] { ++*done; });
        return r;
    }
};

TEST_F(VrinServerTest, PostsOneFormFieldOfBase64JsonAndEndsOnceAtTheReply) {
    online();
    server.script(path("/app_config.php"), {{200, "{\"status\":\"online\"}"}});
    const nlohmann::json record = {{"appid", "cn.test"}, {"user", "玩家 一号"}, {"score", 42}, {"cid", {"a", "b"}}};
    int done = 0;
    auto r = send(&done, record);
    EXPECT_EQ(done, 0); // never inside the call
    ASSERT_TRUE(pumpUntil([&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(r->data());
    EXPECT_EQ(*r->data(), "{\"status\":\"online\"}");

    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/quenzel/app_config.php");
    EXPECT_EQ(got[0].query, std::to_string(EPOCH0));
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].formKeys, std::vector<std::string>{"jsonData"});
    EXPECT_EQ(got[0].jsonData.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(got[0].record, record); // the Chinese text arrives unchanged
    EXPECT_EQ(PublisherServer::base64Decode(got[0].jsonData), record.dump());

    advance(5000); // the time-out finds the request ended
    EXPECT_EQ(done, 1);
    EXPECT_EQ(VrinServer::liveRequests(), 0u);
}

TEST_F(VrinServerTest, AReplyHeldPastFiveSecondsEndsOnceWithoutTextAndIsIgnoredLater) {
    online();
    server.script(path("/app_config.php"), {{200, "{\"status\":\"online\"}", true}});
    int done = 0;
    auto r = send(&done);
    ASSERT_TRUE(pumpUntil([&] { return server.holding() == 1; }));
    advance(4990);
    EXPECT_EQ(done, 0);
    advance(10);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(r->data());
    server.release(); // the late reply comes in and is read by nobody
    ASSERT_TRUE(pumpUntil([&] { return VrinServer::liveRequests() == 0; }));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(r->data());
}

TEST_F(VrinServerTest, IoErrorsEndAtOnceWithoutText) {
    struct Case {
        const char* name;
        int status;
        bool refused;
    } cases[] = {{"connection refused", 0, true}, {"server error", 500, false}, {"not found", 404, false}, {"redirect", 302, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused)
            ASSERT_TRUE(VrinSettings::setServerRoot("http://127.0.0.1:1/quenzel")); // nothing listens on port 1
        else
            online();
        server.script(path("/app_config.php"), {{c.status, "1234567890", false, c.status == 302 ? server.url("/elsewhere") : ""}});
        int done = 0;
        auto r = send(&done);
        ASSERT_TRUE(pumpUntil([&] { return done > 0; }));
        EXPECT_LT(clock.nowMs(), 5000); // not the time-out
        EXPECT_FALSE(r->data());
        advance(5000);
        EXPECT_EQ(done, 1);
        clock.set(0);
    }
    EXPECT_TRUE(server.requestsTo("/elsewhere").empty());
}

TEST_F(VrinServerTest, AnEmptyReplyIsTheEmptyText) {
    online();
    server.script(path("/app_config.php"), {{200, ""}});
    int done = 0;
    auto r = send(&done);
    ASSERT_TRUE(pumpUntil([&] { return done > 0; }));
    ASSERT_TRUE(r->data());
    EXPECT_EQ(*r->data(), "");
}

TEST_F(VrinServerTest, TwoRequestsInOneFrameEndOnTheirOwnLoaders) {
    online();
    server.script(path("/app_config.php"), {{200, "config"}});
    server.script(path("/gettimer.php"), {{200, "1234"}});
    int a = 0, b = 0;
    auto ra = send(&a);
    auto rb = VrinServer::getServertime({{"appid", "x"}});
    rb->addTaskDoneListener([&] { ++b; });
    ASSERT_TRUE(pumpUntil([&] { return a && b; }));
    EXPECT_EQ(*ra->data(), "config");
    EXPECT_EQ(*rb->data(), "1234");
    EXPECT_TRUE(settle());
    EXPECT_EQ(a + b, 2);
}

TEST_F(VrinServerTest, EveryEndpointPostsToItsPath) {
    online();
    VrinServer::getAppConfig({});
    VrinServer::getServertime({});
    VrinServer::reportAd({});
    VrinServer::loginUser({});
    VrinServer::getLeaderBoard({});
    ASSERT_TRUE(pumpUntil([&] { return server.requests().size() == 5; }));
    auto p = server.paths();
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<std::string>{"/quenzel/app_config.php", "/quenzel/gettimer.php", "/quenzel/leaderboard.php",
                                           "/quenzel/login.php", "/quenzel/record_ad.php"}));
}

TEST_F(VrinServerTest, WithoutAServerNothingIsSentAndRequestsEndOnTheNextFrame) {
    int done = 0;
    auto r = send(&done);
    EXPECT_EQ(done, 0);
    frame();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(r->data());
    EXPECT_EQ(VrinServer::liveRequests(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(VrinServerTest, ServerRootsThatAreAcceptedAndRefused) {
    struct Case {
        const char* url;
        const char* root; // null: refused
    } cases[] = {
        {"", ""},
        {"http://127.0.0.1:8080/quenzel/", "http://127.0.0.1:8080/quenzel"},
        {"http://localhost:8080/quenzel", "http://localhost:8080/quenzel"},
        {"http://[::1]:8080/quenzel", "http://[::1]:8080/quenzel"},
        {"https://games.example.com:8080/quenzel", "https://games.example.com:8080/quenzel"},
        {"http://games.example.com:8080/quenzel", nullptr}, // plain http off this machine
        {"http://127.0.0.1.example.com/q", nullptr},
        {"ftp://127.0.0.1/quenzel", nullptr},
        {"file:///etc/hostname", nullptr},
        {"https://user:secret@games.example.com/q", nullptr},
        {"https://games.example.com/q?x=1", nullptr},
        {"games.example.com/quenzel", nullptr},
        {"https://games.example.com/q uenzel", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VrinSettings::setServerRoot("https://before.example.com"));
        std::string error;
        const bool ok = VrinSettings::setServerRoot(c.url, &error);
        EXPECT_EQ(ok, c.root != nullptr) << c.url << " " << error;
        EXPECT_EQ(VrinSettings::serverRoot(), c.root ? c.root : "") << c.url; // refused: no server at all
    }
}

TEST_F(VrinServerTest, CommandLineBeatsEnvironmentBeatsPackagedFile) {
    std::ofstream(tmp / "vrin_settings.json") << R"({"serverRoot": "https://file.example.com/q", "appId": "cn.file"})";
    ::unsetenv(VrinSettings::SERVER_ENV);
    VrinSettings::load(tmp.string(), std::nullopt);
    EXPECT_EQ(VrinSettings::serverRoot(), "https://file.example.com/q");
    EXPECT_EQ(VrinSettings::appID(), "cn.file");
    ::setenv(VrinSettings::SERVER_ENV, "https://env.example.com/q", 1);
    VrinSettings::load(tmp.string(), std::nullopt);
    EXPECT_EQ(VrinSettings::serverRoot(), "https://env.example.com/q");
    VrinSettings::load(tmp.string(), std::string("https://cli.example.com/q"));
    EXPECT_EQ(VrinSettings::serverRoot(), "https://cli.example.com/q");
    VrinSettings::load(tmp.string(), std::string("")); // an empty option means no server
    EXPECT_EQ(VrinSettings::serverRoot(), "");
    ::setenv(VrinSettings::SERVER_ENV, "http://games.example.com/q", 1);
    VrinSettings::load(tmp.string(), std::nullopt);
    EXPECT_EQ(VrinSettings::serverRoot(), ""); // refused, so offline
    ::unsetenv(VrinSettings::SERVER_ENV);
    VrinSettings::load((tmp / "nowhere").string(), std::nullopt);
    EXPECT_EQ(VrinSettings::serverRoot(), "");
}

} // namespace
