// The real game, headless, started against the loopback stand-in for the publisher's server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PublisherServer.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestSetting.h"

namespace fs = std::filesystem;

namespace {

// The share of pixels that are not black.
double litShare(const fs::path& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!px) return -1;
    size_t lit = 0;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        if (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2] > 60) ++lit;
    stbi_image_free(px);
    return static_cast<double>(lit) / (static_cast<double>(w) * h);
}

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(requireSetting("TORVEX_GAME", &gamePath));
        ASSERT_FALSE(dir.empty()) << "no scratch folder";
        fs::create_directories(dir / "app");
    }
    void TearDown() override {
        std::error_code ec;
        if (HasFailure() && !fs::is_empty(dir, ec)) {
            std::printf("screenshots and output kept in %s\n", dir.c_str());
            tempDir.keep();
        }
    }
    // Runs the game for that many frames with an input script; its exit status.
    int game(long frames, const std::string& script) {
        std::ofstream(dir / "input.txt") << script;
        const std::string line = "env -u TORVEX_SERVER -u TORVEX_SILENT_START TORVEX_APP_DIR='" + (dir / "app").string() + "' '" +
                                 gamePath + "' --headless --frames " + std::to_string(frames) +
                                 " --server '" + server.root() + "' --data-dir '" + (dir / "data").string() + "' --input '" +
                                 (dir / "input.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        return std::system(line.c_str());
    }
    std::string shot(const char* name) const { return (dir / name).string(); }
    std::string gamePath;
    TempDir tempDir{"gamestart"};
    const fs::path dir = tempDir.path();
    PublisherServer server;
};

// Configuration, loading screen, sign-in, then the main menu.
TEST_F(GameStartTest, OnlineStartReachesTheMainMenu) {
    server.script("/quenzel/app_config.php", {{200, R"({"status":"online","err":"","servertime":"1900000000000"})"}});
    server.script("/quenzel/login.php", {{200, R"({"uid":7})"}});
    ASSERT_EQ(game(600, "2 screenshot " + shot("black.png") + "\n595 screenshot " + shot("menu.png") + "\n"), 0)
        << TestFiles::read(dir / "out.txt");
    const auto paths = server.paths();
    ASSERT_GE(paths.size(), 2u) << TestFiles::read(dir / "out.txt");
    EXPECT_EQ(paths[0], "/quenzel/app_config.php");
    EXPECT_EQ(paths[1], "/quenzel/login.php");
    EXPECT_EQ(litShare(dir / "black.png"), 0);
    EXPECT_GT(litShare(dir / "menu.png"), 0.8); // the game's own screen
}

// Under --headless the loopback server's replies land on the same frame in every run, however
// fast the frames go by in real time and however long the server takes (here 0.8 s, longer
// than 150 headless frames, the request's time-out): five runs show the same pictures at the
// same frames, from the configuration's reply through the loading screen's fade to the update
// offer that the reply asked for.
TEST_F(GameStartTest, HeadlessOnlineStartIsFrameExact) {
    PublisherServer::Reply config{
        200, R"({"status":"online","servertime":"1900000000000","latest":{"version":"2.0","url":"https://example.com/get"}})"};
    config.delayMs = 800;
    PublisherServer::Reply login{200, R"({"uid":7})"};
    login.delayMs = 300;
    server.script("/quenzel/app_config.php", {config});
    server.script("/quenzel/login.php", {login});
    const int frames[] = {6, 9, 14, 30, 60, 200, 230};
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        std::string script;
        for (int f : frames) script += std::to_string(f) + " screenshot " + shot(("f" + std::to_string(f) + ".png").c_str()) + "\n";
        ASSERT_EQ(game(235, script), 0) << TestFiles::read(dir / "out.txt");
        std::vector<std::string> pictures;
        for (int f : frames) pictures.push_back(TestFiles::read(dir / ("f" + std::to_string(f) + ".png")));
        runs.push_back(pictures);
        fs::remove_all(dir / "data");
    }
    for (size_t k = 0; k < std::size(frames); ++k) {
        EXPECT_FALSE(runs[0][k].empty()) << "frame " << frames[k];
        for (size_t run = 1; run < runs.size(); ++run) EXPECT_TRUE(runs[run][k] == runs[0][k]) << "run " << run << ", frame " << frames[k];
    }
    EXPECT_EQ(server.requestsTo("/quenzel/app_config.php").size(), 5u);
    EXPECT_EQ(server.requestsTo("/quenzel/login.php").size(), 5u);
    EXPECT_LT(litShare(dir / "f6.png"), 0.01);                              // black while the configuration is fetched
    EXPECT_TRUE(runs[0][std::size(frames) - 1] != runs[0][std::size(frames) - 3]); // the offer came up
}

// A channel file the start-up refuses: it stops on a black screen and asks the server nothing.
TEST_F(GameStartTest, RefusedChannelFileStopsOnABlackScreen) {
    std::ofstream(dir / "app" / "vrin_iap_gateway") << "google";
    ASSERT_EQ(game(300, "295 screenshot " + shot("end.png") + "\n"), 0) << TestFiles::read(dir / "out.txt");
    EXPECT_EQ(litShare(dir / "end.png"), 0);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(TestFiles::read(dir / "out.txt").find("google"), std::string::npos); // the refusal is traced
}

// The carrier's channel: its splash for 3 s, then black while the configuration is fetched.
TEST_F(GameStartTest, CarrierChannelShowsItsSplash) {
    std::ofstream(dir / "app" / "vrin_iap_gateway") << "CTC\r\n";
    server.script("/quenzel/app_config.php", {{200, R"({"status":"offline"})"}});
    server.script("/quenzel/login.php", {{200, "{}"}});
    ASSERT_EQ(game(100, "30 screenshot " + shot("splash.png") + "\n93 screenshot " + shot("after.png") + "\n"), 0)
        << TestFiles::read(dir / "out.txt");
    EXPECT_GT(litShare(dir / "splash.png"), 0.95);
    EXPECT_LT(litShare(dir / "after.png"), 0.4);
    EXPECT_EQ(server.requestsTo("/quenzel/app_config.php").size(), 1u);
}

// Started without the game's path, this program says which setting it lacks and fails; it does
// not crash.
TEST(GameStartSettings, WithoutTheGamesPathTheTestFailsNamingIt) {
    TempDir temp("gamestart-nosetting");
    ASSERT_FALSE(temp.path().empty());
    const fs::path out = fs::path(temp.path()) / "out.txt";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const int status = std::system(("env -u TORVEX_GAME '" + self + "' --gtest_filter=GameStartTest.RefusedChannelFileStopsOnABlackScreen > '" +
                                    out.string() + "' 2>&1").c_str());
    const std::string text = TestFiles::read(out);
    ASSERT_TRUE(WIFEXITED(status)) << text; // not killed by a signal
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("TORVEX_GAME is not set"), std::string::npos) << text;
}

} // namespace
