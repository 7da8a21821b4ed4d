// One holder per folder: a second one, in this process or another, is refused at once.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/storage/FolderLock.h"

namespace fs = std::filesystem;
using plat::FolderLock;

namespace {

// GoogleTest builds a new fixture for each test, so no lock file is carried over from one to the
// next.
class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Not made yet: the first take makes it.
        ASSERT_FALSE(temp_.path().empty());
        dir_ = fs::path(temp_.path()) / "data";
    }
    // The outcome of a take in a child process.
    FolderLock::Outcome takeInChild() {
        // The child leaves through _exit(), so it runs none of the exit handlers or test reporting
        // copied from the parent. Its outcome travels as the exit status, which holds eight bits,
        // so the enum values must fit in 0 to 255.
        const pid_t pid = ::fork();
        if (pid == 0) {
            FolderLock lock;
            _exit(static_cast<int>(lock.take(dir_.string(), "test.lock", nullptr)));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return static_cast<FolderLock::Outcome>(WEXITSTATUS(status));
    }
    TempDir temp_{"lock"};
    fs::path dir_;
};

TEST_F(FolderLockTest, OneHolderAtATimeAcrossProcesses) {
    FolderLock first;
    std::string error;
    ASSERT_EQ(first.take(dir_.string(), "test.lock", &error), FolderLock::Outcome::Taken) << error;
    EXPECT_TRUE(fs::is_directory(dir_)) << "made when missing";

    FolderLock second;
    EXPECT_EQ(second.take(dir_.string(), "test.lock", &error), FolderLock::Outcome::Busy);
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
    EXPECT_FALSE(second.held());
    EXPECT_EQ(takeInChild(), FolderLock::Outcome::Busy);

    first.release();
    // The child's lock ends with its process, so the folder is free again for the take that
    // follows.
    EXPECT_EQ(takeInChild(), FolderLock::Outcome::Taken);
    // An object that was refused before can be used for another try.
    EXPECT_EQ(second.take(dir_.string(), "test.lock", &error), FolderLock::Outcome::Taken) << error;
}

TEST_F(FolderLockTest, ALockFileThatIsNoPlainFileFails) {
    fs::create_directories(dir_);
    // The target exists and can be opened, so the refusal has to come from the kind of entry
    // found, not from a failed open.
    fs::create_symlink("/dev/null", dir_ / "link.lock");
    fs::create_directory(dir_ / "dir.lock");
    for (const char* name : {"link.lock", "dir.lock"}) {
        SCOPED_TRACE(name);
        FolderLock lock;
        std::string error;
        // Failed and not Busy, as nobody holds this lock.
        EXPECT_EQ(lock.take(dir_.string(), name, &error), FolderLock::Outcome::Failed);
        EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;
    }
}

} // namespace
