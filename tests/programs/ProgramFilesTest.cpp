// The game and the drivers as separate processes, given files that are not what they should be:
// a FIFO, a folder or a device instead of an input, a device as an output, a number too large
// for any type, and a second game on a data folder that one already uses. Each must end at
// once with a message and a failing exit status; none may wait, run on or write through.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/storage/FolderLock.h"

namespace fs = std::filesystem;

namespace {

std::string program(const char* env) {
    const char* p = std::getenv(env);
    return p ? p : "";
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether that process holds a lock on that file, as /proc/locks lists it ("1: FLOCK ADVISORY
// WRITE <pid> <major>:<minor>:<inode> 0 EOF").
bool holdsFileLock(pid_t pid, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, owner, file;
        if (!(words >> number >> kind >> mode >> access >> owner >> file)) continue;
        const size_t colon = file.rfind(':');
        if (owner == std::to_string(pid) && colon != std::string::npos && file.substr(colon + 1) == std::to_string(st.st_ino))
            return true;
    }
    return false;
}

class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        dir_ = temp_.path();
        fs::create_directories(dir_ + "/folder");
        ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0644), 0);
        fs::create_symlink("/dev/null", dir_ + "/null-link");
        std::ofstream(dir_ + "/in.txt") << "0 up on\n";
        std::ofstream(dir_ + "/script.txt") << "5 quit\n";
    }

    // Runs a command line with a time limit: a program that waits on a FIFO fails the case
    // (exit 124) instead of hanging the test.
    int run(const std::string& command, std::string* err) {
        const std::string e = dir_ + "/err.txt";
        const int rc = std::system(("timeout 60 " + command + " >/dev/null 2>" + e + " </dev/null").c_str());
        *err = readAll(e);
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string game(const std::string& args) const {
        return program("TORVEX_GAME") + " --headless --data-dir " + dir_ + "/data " + args;
    }
    struct Case {
        const char* name;
        std::string command;
        int rc;
        std::string message;
    };
    void runCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::string err;
            EXPECT_EQ(run(c.command, &err), c.rc) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
    }
    TempDir temp_{"programs"};
    std::string dir_;
};

TEST_F(ProgramFilesTest, TheGameRefusesInputsThatAreNoFilesAndNumbersOutOfRange) {
    ASSERT_FALSE(program("TORVEX_GAME").empty());
    const std::vector<Case> cases = {
        {"a FIFO", game("--input " + dir_ + "/fifo"), 1, dir_ + "/fifo is not a regular file"},
        {"a folder", game("--input " + dir_ + "/folder"), 1, dir_ + "/folder is not a regular file"},
        {"a device", game("--input /dev/zero"), 1, "/dev/zero is not a regular file"},
        {"a link to a device", game("--input " + dir_ + "/null-link"), 1, "null-link is not a regular file"},
        {"a missing file", game("--input " + dir_ + "/missing"), 1, dir_ + "/missing"},
        {"too many frames", game("--frames 99999999999999999999"), 2, "--frames needs a whole number"},
    };
    runCases(cases);
}

TEST_F(ProgramFilesTest, TheDriversRefuseInputsAndOutputsThatAreNoFiles) {
    const std::string drive = program("TORVEX_DRIVE"), autopilot = program("TORVEX_AUTOPILOT");
    ASSERT_FALSE(drive.empty());
    ASSERT_FALSE(autopilot.empty());
    const std::string course = " --course T01 --assets " + dir_;
    const std::vector<Case> cases = {
        {"drive: a FIFO as the zip", drive + course + " --zip " + dir_ + "/fifo --inputs " + dir_ + "/in.txt", 1,
         dir_ + "/fifo is not a regular file"},
        {"drive: a FIFO as the inputs", drive + course + " --inputs " + dir_ + "/fifo", 1, dir_ + "/fifo is not a regular file"},
        {"drive: a folder as the inputs", drive + course + " --inputs " + dir_ + "/folder", 1, "folder is not a regular file"},
        {"drive: a seed beyond any number", drive + course + " --inputs " + dir_ + "/in.txt --seed 99999999999999999999", 2,
         "--seed needs a whole number"},
        {"drive: ticks beyond any number", drive + course + " --inputs " + dir_ + "/in.txt --max-ticks 99999999999999999999",
         2, "--max-ticks needs a whole number"},
        {"autopilot: a FIFO to write", autopilot + course + " --write " + dir_ + "/fifo", 1, "not a regular file"},
        {"autopilot: a folder to write", autopilot + course + " --write " + dir_ + "/folder", 1, "not a regular file"},
        {"autopilot: a link to a device to write", autopilot + course + " --write " + dir_ + "/null-link", 1,
         "not a regular file"},
        {"autopilot: a FIFO to start from", autopilot + course + " --from " + dir_ + "/fifo", 1,
         dir_ + "/fifo is not a regular file"},
        {"autopilot: runs beyond any number", autopilot + course + " --max-runs 99999999999999999999", 2,
         "--max-runs needs a whole number"},
        {"autopilot: a time budget beyond any number", autopilot + course + " --time-budget 1e999", 2,
         "--time-budget needs a number of seconds"},
    };
    runCases(cases);
    // The refused targets are as they were.
    struct stat st{};
    ASSERT_EQ(::stat((dir_ + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
    EXPECT_TRUE(fs::is_symlink(dir_ + "/null-link"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ProgramFilesTest, ASecondGameOnOneDataFolderEndsAndSaysWhy) {
    ASSERT_FALSE(program("TORVEX_GAME").empty());
    const std::string data = dir_ + "/data";
    const std::string busy = "another game is already running on the data folder " + data;
    std::string err;
    // Another holder of the folder's lock.
    {
        plat::FolderLock holder;
        ASSERT_EQ(holder.take(data, "torvex.lock", &err), plat::FolderLock::Outcome::Taken) << err;
        EXPECT_EQ(run(game("--frames 5"), &err), 1) << err;
        EXPECT_NE(err.find(busy), std::string::npos) << err;
    }
    EXPECT_EQ(run(game("--frames 5"), &err), 0) << "the folder is free again: " << err;
    fs::remove(data + "/torvex.lock");

    // Two games: the first keeps running, the second ends at once without touching the stores.
    const pid_t first = ::fork();
    if (first == 0) {
        ::setenv("TORVEX_SILENT_START", "1", 1);
        const std::string game = program("TORVEX_GAME");
        ::freopen("/dev/null", "w", stderr);
        ::execl(game.c_str(), game.c_str(), "--headless", "--data-dir", data.c_str(), "--frames", "1000000", nullptr);
        _exit(127);
    }
    // Until the first game holds the lock (the kernel lists it): a probe that takes the lock
    // earlier would turn the first game away. Making the file and locking it are two steps,
    // and on a busy machine the game may pause between them.
    bool held = false;
    for (int i = 0; i < 600 && !(held = holdsFileLock(first, data + "/torvex.lock")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(held) << "the first game never took the lock";
    {
        plat::FolderLock probe;
        EXPECT_EQ(probe.take(data, "torvex.lock", nullptr), plat::FolderLock::Outcome::Busy);
    }
    EXPECT_EQ(run(game("--frames 5"), &err), 1) << err;
    EXPECT_NE(err.find(busy), std::string::npos) << err;
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
}

} // namespace
