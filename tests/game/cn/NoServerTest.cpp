#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PublisherServer.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TestSetting.h"

namespace fs = std::filesystem;

namespace {

class NoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(requireSetting("TORVEX_SOCKET_SHIM", &shim));
        ASSERT_NO_FATAL_FAILURE(requireSetting("TORVEX_GAME", &game));
        ASSERT_FALSE(dir.empty()) << "no scratch folder";
    }
    // Runs a command with the socket log preloaded; its exit status.
    int run(const std::string& command) {
        const std::string line = "env -u TORVEX_SERVER LD_PRELOAD='" + shim +
                                 "' TORVEX_SOCKET_LOG='" + log.string() + "' " + command + " > '" + (dir / "out.txt").string() +
                                 "' 2>&1";
        return std::system(line.c_str());
    }
    std::string shim, game;
    TempDir tempDir{"nonet"};
    const fs::path dir = tempDir.path();
    const fs::path log = dir / "sockets.log";
};

// The log itself works: a shell that connects to a loopback server is seen.
TEST_F(NoServerTest, TheSocketLogSeesAConnection) {
    PublisherServer server;
    const std::string url = server.url("");
    const std::string port = url.substr(url.rfind(':') + 1);
    EXPECT_EQ(run("bash -c 'exec 3<>/dev/tcp/127.0.0.1/" + port + "'"), 0) << TestFiles::read(dir / "out.txt");
    EXPECT_NE(TestFiles::read(log).find("socket inet"), std::string::npos);
}

// Without a server configured (the packaged default) the game starts, runs its menus and
// quits without opening a single network socket.
TEST_F(NoServerTest, TheGameOpensNoSocketWithoutAServer) {
    // The publisher's start-up takes about 7 s (210 frames) before the main menu is up.
    std::ofstream(dir / "input.txt") << "240 tap 400 300\n280 tap 400 300\n330 screenshot " << (dir / "menu.png").string() << "\n";
    EXPECT_EQ(run("'" + game + "' --headless --frames 360 --data-dir '" + (dir / "data").string() + "' --input '" +
                  (dir / "input.txt").string() + "'"),
              0)
        << TestFiles::read(dir / "out.txt");
    EXPECT_TRUE(fs::exists(dir / "menu.png"));
    EXPECT_EQ(TestFiles::read(log), "");
}

} // namespace
