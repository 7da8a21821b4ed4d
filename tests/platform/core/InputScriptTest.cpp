/*
 * Runs short scripts through the input script parser and checks the actions that come out, then
 * the errors for text and files it has to refuse. Parsing turns text into a list of actions
 * ordered by frame, and take hands out those of one frame while moving forward through that list.
 * A refusal gives a false result and a message in the caller's string, naming the source and, for
 * bad text, the line.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/core/InputScript.h"
#include "platform/core/KeyCodes.h"

using plat::InputAction;
using plat::InputScript;

// Frame 60 is written first yet comes out sixth, at index 5, behind the actions of frames 30, 45
// and 50. The three touch lines share a frame, so the ordering has to be stable for down, move and
// up to keep their sequence.
TEST(InputScript, ParsesEveryActionInFrameOrder) {
    std::string err;
    auto s = InputScript::parse("# a comment\n\n"
                                "60 key up Up\n"
                                "30 key down Up   # trailing comment\n"
                                "45 tap 400 240\n"
                                "50 touch down 100 400\n50 touch move 120.5 400\n50 touch up 120 400\n"
                                "90 screenshot out/menu.png\n"
                                "95 resize 1280 720\n"
                                "200 quit\r\n",
                                "t", &err);
    ASSERT_TRUE(s) << err;
    const auto& a = s->actions();
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].frame, 30);
    EXPECT_EQ(a[0].kind, InputAction::Kind::KeyDown);
    EXPECT_EQ(a[0].keyCode, plat::key::UP);
    EXPECT_EQ(a[1].kind, InputAction::Kind::Tap);
    EXPECT_FLOAT_EQ(a[1].x, 400);
    EXPECT_EQ(a[2].kind, InputAction::Kind::TouchDown);
    EXPECT_EQ(a[3].kind, InputAction::Kind::TouchMove); // same frame keeps file order
    EXPECT_FLOAT_EQ(a[3].x, 120.5f);
    EXPECT_EQ(a[4].kind, InputAction::Kind::TouchUp);
    EXPECT_EQ(a[5].kind, InputAction::Kind::KeyUp);
    EXPECT_EQ(a[6].path, "out/menu.png");
    EXPECT_EQ(a[7].kind, InputAction::Kind::Resize);
    EXPECT_FLOAT_EQ(a[7].x, 1280);
    EXPECT_FLOAT_EQ(a[7].y, 720);
    EXPECT_EQ(a[8].kind, InputAction::Kind::Quit);

    // Passes the actions of frames 30 and 45 and returns the three touches. The next action is at
    // frame 60, so asking for frame 51 yields nothing.
    auto at50 = s->take(50);
    EXPECT_EQ(at50.size(), 3u); // earlier frames are passed over, not replayed
    EXPECT_TRUE(s->take(51).empty());
}

TEST(InputScript, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        // Source name, then the number of the bad line counted from 1. Empty lines count too: a
        // bad line after two of them is reported as t:3:.
        const char* expectLine;
    } cases[] = {
        {"10 key down Up\nten tap 1 2\n", "t:2:"},
        {"-1 quit\n", "t:1:"},
        {"5 key sideways Up\n", "t:1:"},
        {"5 key down NoSuchKey\n", "t:1:"},
        {"5 tap 1\n", "t:1:"},
        {"5 tap 1 2 3\n", "t:1:"},
        {"5 tap 1 nan\n", "t:1:"},
        {"5 touch press 1 2\n", "t:1:"},
        {"5 screenshot\n", "t:1:"},
        {"5 quit now\n", "t:1:"},
        {"5 resize 1280\n", "t:1:"},
        {"5 resize 0 720\n", "t:1:"},
        {"5 resize 1280.5 720\n", "t:1:"},
        {"5 resize 9000 720\n", "t:1:"},
        {"\n\n5 jump\n", "t:3:"},
        {"5\n", "t:1:"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(InputScript::parse(c.text, "t", &err)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(err.rfind(c.expectLine, 0), 0u) << c.text << " -> " << err;
    }
}

TEST(InputScript, AnyLineEndEndsALineAndLongLinesAreCutInErrors) {
    for (const char* text : {"10 key down Up\n20 quit\n", "10 key down Up\r\n20 quit\r\n", "10 key down Up\r20 quit\r"}) {
        std::string err;
        auto script = InputScript::parse(text, "t", &err);
        ASSERT_TRUE(script) << err;
        EXPECT_EQ(script->actions().size(), 2u);
    }
    std::string err;
    EXPECT_FALSE(InputScript::parse("1 quit\r2 " + std::string(10 << 20, 'x') + "\n", "t", &err));
    EXPECT_EQ(err.rfind("t:2:", 0), 0u) << err.substr(0, 100);
    EXPECT_LT(err.size(), 200u);
}

TEST(InputScript, MissingFileIsAnError) {
    std::string err;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &err));
    EXPECT_NE(err.find("/nonexistent/script.txt"), std::string::npos);
    // An endless file is refused, not read until memory runs out; so is anything that is no
    // regular file (a folder would read as an empty script, a FIFO would wait for a writer).
    TempDir temp("script");
    // With an empty path the names below would become /fifo and /huge in the root folder.
    ASSERT_FALSE(temp.path().empty());
    const std::string dir = temp.path();
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    { std::ofstream(dir + "/huge"); }
    // Sets the length to 17 MB without writing the data, just over the 16 MB limit.
    std::filesystem::resize_file(dir + "/huge", 17u << 20);
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "is not a regular file"},
        {dir, "is not a regular file"},
        {dir + "/fifo", "is not a regular file"},
        {dir + "/huge", "larger than 16 MB"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        // err is shared by the cases, but no earlier path contains a later one, so finding the
        // path proves that this call wrote the message.
        EXPECT_FALSE(InputScript::load(path, &err));
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(why), std::string::npos) << err;
    }
}
