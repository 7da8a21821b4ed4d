/*
 * Exercises a named JSON store that lives as a file in a folder: round trips through flush and
 * reopen, file naming, recovery from unreadable content, and flushes that have to fail. The
 * fixture points each test at a "store" folder below its temporary one, which exists only once a
 * flush or the test makes it. Where a test needs a lost privilege, a size limit or a sudden death,
 * a forked child does the writing and the parent then inspects the files. Handles to the same path
 * share one object while one is open, so tests that want to see the disk drop their handle before
 * opening again.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "TempDir.h"
#include "TestFiles.h"
#include "platform/storage/SharedObject.h"

namespace fs = std::filesystem;
using plat::SharedObject;

namespace {

class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Not made yet: the first flush makes it.
        ASSERT_FALSE(temp_.path().empty());
        dir_ = fs::path(temp_.path()) / "store";
    }

    // recursive_directory_iterator throws when the folder is missing, so call this only after
    // something has made it. Subfolders are listed as well, so a stray one would upset the counts
    // built on this.
    std::vector<fs::path> filesInDir() const {
        std::vector<fs::path> out;
        for (auto& e : fs::recursive_directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }

    TempDir temp_{"store"};
    fs::path dir_;
};

// A store's content for generation g: every value tells which generation wrote it.
nlohmann::json generation(int g) {
    // Each value is a letter repeated 100 times and then the number: g = 27 gives 100 times "b",
    // as 27 % 26 is 1, then "27". The letters repeat after 26 generations, the number does not.
    // With 2000 values the content is over 200,000 bytes, so a write can be caught half done. g
    // must not be negative.
    nlohmann::json j = nlohmann::json::object();
    j["gen"] = g;
    for (int i = 0; i < 2000; ++i) j["k" + std::to_string(i)] = std::string(100, static_cast<char>('a' + g % 26)) + std::to_string(g);
    return j;
}

bool isSomeGeneration(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("gen")) return false;
    // Rebuilding the whole content from the stored number also catches a file that parses but
    // mixes two generations or lacks a key.
    return j == generation(j["gen"].get<int>());
}

} // namespace

TEST_F(SharedObjectTest, ValuesSurviveFlushAndReopen) {
    {
        auto so = SharedObject::open(dir_.string(), "cn.kolvani.Store");
        EXPECT_TRUE(so->data().is_object());
        EXPECT_TRUE(so->data().empty());
        // nlohmann::json turns this list into an array, because its elements are plain strings and
        // not key and value pairs. The size check after reopening relies on that.
        so->data()["lvls"] = {"A01|1234", "B02|999"};
        so->data()["gas"] = "57.84";
        so->data()["bad"] = std::string("\xff\xfe", 2); // not UTF-8: must not throw on write
        std::string err;
        ASSERT_TRUE(so->flush(&err)) << err;
        EXPECT_TRUE(fs::exists(so->path()));
        EXPECT_EQ(fs::path(so->path()).parent_path(), dir_);
    }
    // The first handle ended with the block above, so this open has to read the file instead of
    // sharing a live object.
    auto again = SharedObject::open(dir_.string(), "cn.kolvani.Store");
    EXPECT_FALSE(again->recoveredFromCorruption());
    EXPECT_EQ(again->data()["gas"], "57.84");
    EXPECT_EQ(again->data()["lvls"].size(), 2u);
}

TEST_F(SharedObjectTest, OpenTwiceWhileOpenGivesTheSameStore) {
    auto a = SharedObject::open(dir_.string(), "same");
    auto b = SharedObject::open(dir_.string() + "/", "same");
    // Nothing has made "sub", so ".." must cancel it out without help from the file system.
    auto c = SharedObject::open((dir_ / "sub" / "..").string(), "same");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.get(), c.get());
    // The temporary handle lives to the end of this statement and a is still held, so the
    // addresses cannot match through reuse of freed memory.
    EXPECT_NE(a.get(), SharedObject::open(dir_.string(), "other").get());
}

// Whatever the name, the file lies directly in the data folder, and distinct names get
// distinct files.
TEST_F(SharedObjectTest, OddNamesStayInsideTheFolder) {
    // Some entries are close pairs that a careless mapping would merge: "%" and "%25" if the
    // escape sign is not escaped itself, and two names of 600 and 601 characters that become equal
    // when simply cut. The explicit length 8 keeps the zero byte inside its name.
    const std::vector<std::string> names = {"../x", "a/b", "/etc/passwd", "..", ".", "", "%", "%25", "a\\b", "~",
                                            std::string("nul\0byte", 8), "\xe4\xb8\xad\xe6\x96\x87", std::string(600, 'n'),
                                            std::string(600, 'n') + "1", ".hidden"};
    std::set<std::string> files;
    for (const std::string& n : names) {
        auto so = SharedObject::open(dir_.string(), n);
        so->data()["name"] = n;
        std::string err;
        ASSERT_TRUE(so->flush(&err)) << err;
        fs::path p(so->path());
        EXPECT_EQ(p.parent_path(), dir_) << n;
        std::string fn = p.filename().string();
        // Linux file systems commonly allow 255 bytes a name. A limit of 200 leaves room for
        // endings such as the ".tmp-" and "corrupt-" parts other tests look for.
        EXPECT_LE(fn.size(), 200u);
        EXPECT_NE(fn[0], '.') << n;
        EXPECT_TRUE(files.insert(fn).second) << "two names share " << fn;
    }
    EXPECT_EQ(filesInDir().size(), names.size()); // nothing written anywhere else below the folder
}

TEST_F(SharedObjectTest, UnreadableContentOpensEmptyAndIsKeptAside) {
    struct Case {
        const char* what;
        std::string content;
    };
    // The binary case needs its explicit length: it starts with a zero byte, and without the 4 the
    // string would end there and repeat the empty file case.
    const std::vector<Case> cases = {
        {"garbage", "{\"gas\": 12, "},
        {"not an object", "[1, 2, 3]"},
        {"empty file", ""},
        {"binary", std::string("\x00\x01\x02\xff", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string path;
        {
            // Only the path is wanted here. The probe must be gone before the next open, or that
            // open would share its empty object and never read the content written below.
            auto probe = SharedObject::open(dir_.string(), "prog");
            path = probe->path();
        }
        // The unnamed stream is closed at the end of this statement, so the content is in the file
        // before the store is opened.
        std::ofstream(path, std::ios::binary) << c.content;

        testing::internal::CaptureStderr();
        auto so = SharedObject::open(dir_.string(), "prog");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(so->recoveredFromCorruption());
        EXPECT_TRUE(so->data().is_object());
        EXPECT_TRUE(so->data().empty());
        EXPECT_NE(log.find(path), std::string::npos) << log;

        bool kept = false;
        for (auto& f : filesInDir()) {
            if (f.filename().string().find("prog.json.corrupt-") == 0) {
                kept = true;
                // The copy kept aside must match byte for byte, so nothing of a damaged store is
                // lost.
                EXPECT_EQ(TestFiles::read(f), c.content);
            }
        }
        EXPECT_TRUE(kept);
        EXPECT_FALSE(fs::exists(path));
        // The next flush writes a good file; reopening is clean.
        so->data()["ok"] = true;
        ASSERT_TRUE(so->flush());
        so.reset();
        auto again = SharedObject::open(dir_.string(), "prog");
        EXPECT_FALSE(again->recoveredFromCorruption());
        EXPECT_EQ(again->data()["ok"], true);
    }
}

// A store name that leads to a FIFO (which would block the read) or to a folder opens empty;
// the odd file is moved aside like any unreadable store.
TEST_F(SharedObjectTest, StoreThatIsNoRegularFileOpensEmptyWithoutWaiting) {
    for (const char* kind : {"fifo", "folder"}) {
        SCOPED_TRACE(kind);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The odd entry has to lie exactly where the store will look, so the name comes from the
        // store's own mapping.
        const std::string path = (dir_ / (SharedObject::fileNameFor("prog") + ".json")).string();
        if (std::string(kind) == "fifo")
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else
            fs::create_directory(path);
        testing::internal::CaptureStderr();
        // A plain open of a FIFO for reading waits for a writer, and none comes here: a store that
        // did so would hang the test instead of failing it.
        auto so = SharedObject::open(dir_.string(), "prog");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(so->recoveredFromCorruption());
        EXPECT_TRUE(so->data().empty());
        EXPECT_NE(log.find("is not a regular file"), std::string::npos) << log;
        so->data()["ok"] = true;
        EXPECT_TRUE(so->flush());
        EXPECT_TRUE(fs::is_regular_file(path));
    }
}

// Content that is not a map would read back as a damaged file: refused, the old file kept.
TEST_F(SharedObjectTest, ContentThatIsNotAMapIsNotWritten) {
    auto so = SharedObject::open(dir_.string(), "shape");
    so->data()["a"] = 1;
    ASSERT_TRUE(so->flush());
    // data() gives access to the content itself, so a caller can swap the object for an array, and
    // the flush is where that gets caught.
    so->data() = nlohmann::json::array({1, 2});
    std::string err;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(so->flush(&err));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(nlohmann::json::parse(TestFiles::read(so->path())), nlohmann::json({{"a", 1}}));
}

TEST_F(SharedObjectTest, FolderThatCannotBeMadeFailsTheFlush) {
    fs::create_directories(dir_);
    // A regular file in the place of a parent folder stops folder creation even for root, which
    // missing permissions would not.
    std::ofstream(dir_ / "file") << "x";
    auto so = SharedObject::open((dir_ / "file" / "sub").string(), "s");
    so->data()["a"] = 1;
    std::string err;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(so->flush(&err));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(err.empty());
    EXPECT_NE(log.find("failed"), std::string::npos);
}

// Root ignores folder permissions, so the flush runs in a child that gives root up first.
TEST_F(SharedObjectTest, ReadOnlyFolderFailsTheFlush) {
    auto so = SharedObject::open(dir_.string(), "ro");
    so->data()["a"] = 1;
    ASSERT_TRUE(so->flush());
    // Creating, renaming and deleting entries needs write permission on the folder, while reading
    // the store back at the end needs only what is left here.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, readOnly);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const uid_t nobody = 65534;
        // The group goes first, because after setuid the process may no longer change it. A run
        // that is not root skips both calls.
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
        so->data()["a"] = 2;
        std::string err;
        // The child's exit status carries the verdict: 0 for a failure with a message, 1 for a
        // success, 2 for a silent failure, 3 if root was kept. _exit skips the destructors and
        // exit handlers copied from the parent.
        const bool ok = so->flush(&err);
        ::_exit(ok ? 1 : (err.empty() ? 2 : 0));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Permissions come back before the asserts, since a failed ASSERT leaves the test at once and
    // would leave a folder whose entries cannot be deleted.
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "flush reported success, gave no message, or root could not be given up";
    EXPECT_EQ(nlohmann::json::parse(TestFiles::read(so->path()))["a"], 1);
}

// A full disk (here: a file size limit) fails the flush and leaves the old file whole.
TEST_F(SharedObjectTest, FullDiskFailsTheFlushAndKeepsTheOldFile) {
    auto so = SharedObject::open(dir_.string(), "full");
    so->data() = generation(1);
    ASSERT_TRUE(so->flush());
    std::string before = TestFiles::read(so->path());

    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child. The limit of 4096 bytes is far below one generation, so the flush breaks off part
        // way. It binds the child only.
        rlimit lim{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        so->data() = generation(2);
        std::string err;
        bool ok = so->flush(&err);
        ::_exit(ok ? 1 : (err.empty() ? 2 : 0));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "flush reported success or gave no message";
    EXPECT_EQ(TestFiles::read(so->path()), before);
    EXPECT_EQ(filesInDir().size(), 1u) << "a temporary file was left behind";
}

// A writer killed at any moment leaves either an old or a new store, never a broken one.
TEST_F(SharedObjectTest, KilledWriterLeavesAnOldOrNewStore) {
    std::mt19937 rng(1234);
    // The fixed seed repeats the same delays of 0 to 30 ms on each run, though where the kill
    // lands in a write still varies.
    std::uniform_int_distribution<int> delayUs(0, 30000);
    auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 25 && std::chrono::steady_clock::now() - started < std::chrono::seconds(4); ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            auto so = SharedObject::open(dir_.string(), "crash");
            // Round 3 writes 3000, 3001 and so on, which lets the parent tell this round's content
            // from that of earlier rounds.
            for (int g = round * 1000;; ++g) {
                so->data() = generation(g);
                so->flush();
                if (g == round * 1000) (void)!::write(ready[1], "r", 1); // one flush done: kill me any time now
            }
        }
        ::close(ready[1]);
        char c;
        // Waits for the child's first flush. If the child dies earlier, read returns 0 and the
        // test fails instead of hanging, which works only because the parent closed its own copy
        // of the write end.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        // After waitpid the child is surely gone, so nothing can still change the folder while the
        // store is opened and checked.
        int status = 0;
        ::waitpid(pid, &status, 0);

        testing::internal::CaptureStderr();
        auto so = SharedObject::open(dir_.string(), "crash");
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(so->recoveredFromCorruption()) << "round " << round << ": " << log;
        EXPECT_TRUE(isSomeGeneration(so->data())) << "round " << round;
        EXPECT_GE(so->data().value("gen", -1), round * 1000) << "an older round's store came back";
    }
    // Temporary files of killed writers are cleared when the store is opened again.
    for (auto& f : filesInDir()) EXPECT_EQ(f.filename().string().find(".tmp-"), std::string::npos) << f;
}
