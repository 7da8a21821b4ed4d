// Whole-file reads and replacing writes: only regular files, never more than the cap, and
// nothing that makes the reader wait (a FIFO without a writer) or read for ever (a device).
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Options.h"

using plat::FileBytes;
namespace fs = std::filesystem;

namespace {

// A new fixture is built for each test, so each starts with an empty folder of its own and may
// count what is in it.
class FileBytesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // path.
        ASSERT_FALSE(temp_.path().empty());
        dir_ = temp_.path();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string put(const std::string& name, const std::string& bytes) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when the path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    TempDir temp_{"filebytes"};
    fs::path dir_;
};

TEST_F(FileBytesTest, ReadsOnlyRegularFilesUpToTheCap) {
    put("small", "hello");
    // This file and the next lie on both sides of the 64-byte cap: exactly 64 is still read, 65 is
    // refused.
    put("at-cap", std::string(64, 'x'));
    put("over-cap", std::string(65, 'x'));
    // Nobody writes to this FIFO. A plain blocking open for reading would hang the test here
    // instead of failing it.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_directory(path("folder"));
    // The link leads to a device and the next one to a normal file. What a link points to decides,
    // not that it is a link.
    fs::create_symlink("/dev/zero", path("zero-link"));
    fs::create_symlink(path("small"), path("file-link"));
    // A file that says it is huge without taking the disk: refused by its size, not read.
    { std::ofstream(path("sparse")); }
    // Sets the length to 1 TiB as a hole. A reader that took in the content before checking the
    // size would run out of memory or time.
    fs::resize_file(path("sparse"), 1ull << 40);

    struct Case {
        std::string path;
        FileBytes::Status status;
        std::string bytes;  // what an Ok read gives
        std::string error;  // part of the message otherwise
    } cases[] = {
        {path("small"), FileBytes::Status::Ok, "hello", ""},
        {path("file-link"), FileBytes::Status::Ok, "hello", ""},
        {path("at-cap"), FileBytes::Status::Ok, std::string(64, 'x'), ""},
        {path("over-cap"), FileBytes::Status::TooLarge, "", "is larger than 64 bytes"},
        {path("sparse"), FileBytes::Status::TooLarge, "", "is larger than 64 bytes"},
        {path("missing"), FileBytes::Status::Missing, "", "cannot read"},
        {path("fifo"), FileBytes::Status::NotRegular, "", "is not a regular file"},
        {path("folder"), FileBytes::Status::NotRegular, "", "is not a regular file"},
        {path("zero-link"), FileBytes::Status::NotRegular, "", "is not a regular file"},
        {"/dev/zero", FileBytes::Status::NotRegular, "", "is not a regular file"},
        {"/dev/null", FileBytes::Status::NotRegular, "", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with old content, so a refused read must be seen to empty the output, not just
        // leave it.
        std::string text = "stale", error;
        EXPECT_EQ(FileBytes::read(c.path, 64, &text, &error), c.status);
        EXPECT_EQ(text, c.bytes);
        if (c.status == FileBytes::Status::Ok) continue;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        std::vector<uint8_t> bytes = {1};
        // The overload for byte vectors must give the same status and also clear its output, here
        // without an error string.
        EXPECT_EQ(FileBytes::read(c.path, 64, &bytes), c.status);
        EXPECT_TRUE(bytes.empty());
    }
}

TEST_F(FileBytesTest, ReplaceWritesWholeFilesAndLeavesEverythingElseAlone) {
    // Absent or a regular file: replaced whole, no temporary file left.
    for (const char* name : {"new", "old"}) {
        SCOPED_TRACE(name);
        // The old content is longer than the new, so a write over it without cutting the file
        // would leave a tail and fail the comparison.
        if (std::string(name) == "old") put(name, "old content that is longer");
        std::string error;
        ASSERT_TRUE(FileBytes::replace(path(name), "new", &error)) << error;
        std::ifstream in(path(name));
        std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, "new");
    }
    // Anything else stays as it is.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_directory(path("folder"));
    fs::create_symlink("/dev/null", path("null-link"));
    // Points to a file that does not exist. The link must be refused, not followed to create its
    // target.
    fs::create_symlink(path("nowhere"), path("dangling"));
    for (const std::string& target : {path("fifo"), path("folder"), path("null-link"), path("dangling")}) {
        SCOPED_TRACE(target);
        // Looks at the link itself, not its target. Otherwise a link swapped for something else
        // could go unnoticed.
        const auto before = fs::symlink_status(target).type();
        std::string error;
        // The check made ahead and the write itself must agree in refusing the target.
        EXPECT_FALSE(FileBytes::replaceable(target, &error));
        EXPECT_FALSE(FileBytes::replace(target, "bytes", &error));
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_EQ(fs::symlink_status(target).type(), before);
    }
    // The device behind the link must still be a device. A replacement that followed the link
    // would have put a regular file there.
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    // new, old and the four above: nothing else, so no temporary file was left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // Directory order is not specified, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "fifo", "folder", "new", "null-link", "old"}));
}

TEST(OptionsNumbers, OutOfRangeNumbersAreRefusedLikeOtherBadValues) {
    // 9223372036854775807 is the largest signed 64-bit number and still accepted; the 20-digit
    // values overflow in either direction. A count of -1 fits the type but is refused, as are
    // trailing letters and an empty value.
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"0", true}, {"120", true}, {"9223372036854775807", true}, {"99999999999999999999", false},
                 {"-99999999999999999999", false}, {"-1", false}, {"12x", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The first entry stands for the program name, so the option and its value make the count
        // 3.
        const char* argv[] = {"torvex", "--frames", c.value};
        std::string error;
        auto o = plat::Options::parse(3, argv, &error);
        EXPECT_EQ(o.has_value(), c.ok) << error;
        if (!c.ok) {
            // The message must name the option whose value was refused.
            EXPECT_NE(error.find("--frames"), std::string::npos);
        }
    }
}

} // namespace
