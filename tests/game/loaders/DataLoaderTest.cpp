/*
 * Loads text and XML files from a temporary asset folder and checks which of two routes reports
 * the outcome. A file that was read reaches the callback, with a null document if its XML does not
 * parse; a file that could not be read only raises the failure signals. Loading runs beside the
 * test and results arrive while frames are run, so each test starts a load, runs frames until
 * something arrives, and often runs a few more to catch a second delivery.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "LoaderFixture.h"
#include "util/communication/DataLoader.h"
#include "util/misc/Debug.h"

namespace {

class DataLoaderTest : public LoaderFixture {
protected:
    DataLoaderTest() {
        // Collects the path of each failure from the signal shared by all loaders. The connection
        // is declared after the list, so it is destroyed before the list its handler writes to.
        anyConn = DataLoader::anyFailed().scoped([this](const std::string& path, const std::string&) { failedPaths.push_back(path); });
    }
    std::vector<std::string> failedPaths;
    plat::Connection anyConn;
};

TEST_F(DataLoaderTest, DeliversTheParsedDocumentOnce) {
    writeAsset("level_config.xml", "<data><config><setting id=\"a\" value=\"1\"/></config></data>");
    int calls = 0;
    std::string root;
    // The returned loader is dropped at once, as start-up does.
    DataLoader::loadData("assets/level_config.xml", [&](const DataLoader::Result& r) {
        ++calls;
        // A failed ASSERT leaves only this lambda, not the test, so calls is raised first and the
        // wait below still ends.
        ASSERT_NE(r.xml, nullptr);
        root = r.xml->document_element().name();
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(root, "data");
    EXPECT_TRUE(failedPaths.empty());
}

TEST_F(DataLoaderTest, TextWithoutTheXmlFlag) {
    // This would not parse as XML, so getting it unchanged with no failure shows that the parser
    // was left out.
    writeAsset("notes.txt", "not <xml");
    std::optional<DataLoader::Result> got;
    DataLoader::loadData("assets/notes.txt", [&](const DataLoader::Result& r) { got = r; }, std::nullopt, "GET", "HTTP", false);
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->xml, nullptr);
    EXPECT_EQ(got->text, "not <xml");
    EXPECT_TRUE(failedPaths.empty());
}

TEST_F(DataLoaderTest, MalformedXmlGivesNullOnceThenAFailureNotice) {
    // Four ways to have no single root element: a tag closed by the wrong name, no text at all,
    // text without an element, and two roots.
    for (const char* text : {"<data><level></data>", "", "just text", "<a/><b/>"}) {
        SCOPED_TRACE(text);
        failedPaths.clear();
        writeAsset("bad.xml", text);
        int calls = 0;
        bool nullDoc = false;
        bool failedBeforeCallback = false;
        auto loader = DataLoader::loadData("assets/bad.xml", [&](const DataLoader::Result& r) {
            ++calls;
            nullDoc = r.xml == nullptr;
            // Looks at the list from inside the callback, the one moment that shows the order: the
            // null document comes first, the notice after it.
            failedBeforeCallback = !failedPaths.empty();
        });
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        runFrames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(nullDoc);
        EXPECT_FALSE(failedBeforeCallback);
        EXPECT_EQ(failedPaths, std::vector<std::string>{"assets/bad.xml"});
    }
}

TEST_F(DataLoaderTest, LoadThatFailsNeverCallsBack) {
    // A missing file, a path that climbs out of the mounted folder, an absolute path and a file
    // URL. The file named by the last two commonly exists on Linux, so there the failure has to
    // come from the path and not from absence.
    for (const char* path : {"assets/missing.xml", "../outside.xml", "/etc/hostname", "file:///etc/hostname"}) {
        SCOPED_TRACE(path);
        failedPaths.clear();
        int calls = 0;
        std::vector<std::string> own;
        auto loader = DataLoader::loadData(path, [&](const DataLoader::Result&) { ++calls; });
        // Subscribing right after the call is in time: failures arrive on a later frame.
        auto c = loader->notifier().failed.scoped([&](const std::string& why) { own.push_back(why); });
        ASSERT_TRUE(runUntil([&] { return !own.empty(); }));
        runFrames(3);
        EXPECT_EQ(calls, 0);
        // Each failure is reported once on the loader's own signal and once on the shared one,
        // always with a reason.
        EXPECT_EQ(own.size(), 1u);
        EXPECT_FALSE(own.front().empty());
        EXPECT_EQ(failedPaths, std::vector<std::string>{path});
        EXPECT_FALSE(loader->running());
    }
}

// A FIFO would keep the loading thread waiting for a writer for ever, a folder or device read
// as an empty or endless text, and a text far larger than any of the game's is refused whole.
TEST_F(DataLoaderTest, FilesThatAreNoTextsFailWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir + "/fifo.xml").c_str(), 0644), 0);
    std::filesystem::create_directory(dir + "/folder.xml");
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.xml");
    writeAsset("huge.xml", "<data/>");
    // One byte above the limit: 4 x 1048576 + 1 = 4194305. The added part is filled with zeros,
    // and the size alone must be enough for the refusal.
    std::filesystem::resize_file(dir + "/huge.xml", (4u << 20) + 1);
    const std::pair<const char*, const char*> cases[] = {{"assets/fifo.xml", "is not a regular file"},
                                                         {"assets/folder.xml", "is not a regular file"},
                                                         {"assets/zero.xml", "is not a regular file"},
                                                         {"assets/huge.xml", "is larger than 4 MB"}};
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        int calls = 0;
        std::vector<std::string> own;
        auto loader = DataLoader::loadData(path, [&](const DataLoader::Result&) { ++calls; });
        auto c = loader->notifier().failed.scoped([&](const std::string& reason) { own.push_back(reason); });
        ASSERT_TRUE(runUntil([&] { return !own.empty(); }));
        // The link to /dev/zero is judged by what it points to, and the wait is capped in frames,
        // so a load that hangs fails the test and does not block it.
        EXPECT_EQ(calls, 0);
        EXPECT_NE(own.front().find(why), std::string::npos) << own.front();
    }
}

TEST_F(DataLoaderTest, NoLoadingServiceFailsWithoutCallback) {
    // Without a service the failure must still be announced, or a caller would wait for ever.
    GameServices::setUrlService(nullptr);
    int calls = 0;
    auto loader = DataLoader::loadData("assets/level_config.xml", [&](const DataLoader::Result&) { ++calls; });
    ASSERT_TRUE(runUntil([&] { return !failedPaths.empty(); }));
    EXPECT_EQ(calls, 0);
}

// Standard output is the JSON channel of the headless programs: traces go to standard error
// only, and switching the traces off (--quiet) silences the console lines too.
TEST_F(DataLoaderTest, TracesStayOffStandardOutputAndQuietSilencesThem) {
    writeAsset("bad.xml", "<data><level></data>");
    for (const bool traces : {true, false}) {
        SCOPED_TRACE(traces);
        Debug::enabled = traces;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int calls = 0;
        // One load fails in parsing and the other in reading, so both kinds of trace are covered;
        // two failed paths mean that both are over.
        DataLoader::loadData("assets/bad.xml", [&](const DataLoader::Result&) { ++calls; });
        DataLoader::loadData("assets/missing.xml", [&](const DataLoader::Result&) { ++calls; });
        // The result is only stored here. An ASSERT would leave the function with the output still
        // captured and the traces possibly off, which would affect later tests.
        const bool done = runUntil([&] { return failedPaths.size() >= 2; });
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The flag is shared by the whole program, so it is restored before the first check that
        // can return.
        Debug::enabled = true;
        ASSERT_TRUE(done);
        EXPECT_EQ(out, "");
        if (traces) {
            EXPECT_NE(err.find("DataLoader() load started : assets/bad.xml"), std::string::npos) << err;
            EXPECT_NE(err.find("Unable to parse xml"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        failedPaths.clear();
    }
}

} // namespace
