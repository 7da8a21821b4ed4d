/*
 * Checks a batch that gathers ready data and file loads under ids and signals once when all of its
 * loads are done. Entries added as data are finished at once, while loads finish during later
 * frames. The fixture counts the batch's complete and failed signals, and tests run frames until
 * the counts or the data show the outcome.
 */
#include <gtest/gtest.h>

#include "LoaderFixture.h"
#include "util/communication/MultiLoader.h"

namespace {

class MultiLoaderTest : public LoaderFixture {
protected:
    MultiLoaderTest() {
        completeConn = batch.notifier().complete.scoped([this] { ++completes; });
        failedConn = batch.notifier().failed.scoped([this](const std::string&) { ++failures; });
    }
    MultiLoader batch;
    int completes = 0;
    int failures = 0;
    // Declared after the batch and the counters, so the connections are destroyed before what they
    // refer to.
    plat::Connection completeConn, failedConn;
};

TEST_F(MultiLoaderTest, DataOnlyBatchIsFinishedAndSilent) {
    EXPECT_TRUE(batch.isFinished()); // empty
    batch.addData("statics", std::string("first"));
    batch.addData("objects", std::vector<uint8_t>{1, 2, 3});
    batch.addData("statics", std::string("second"));
    runFrames(5);
    EXPECT_TRUE(batch.isFinished());
    // A batch without loads never signals completion, so a user has to ask isFinished() before
    // waiting for the signal.
    EXPECT_EQ(completes, 0);

    // Two entries with one id: the first one counts.
    ASSERT_NE(batch.getDataAs<std::string>("statics"), nullptr);
    EXPECT_EQ(*batch.getDataAs<std::string>("statics"), "first");
    EXPECT_EQ(batch.getDataAs<std::vector<uint8_t>>("objects")->size(), 3u);
    // The type asked for must match the stored one; a mismatch gives null, just as an unknown id
    // does.
    EXPECT_EQ(batch.getDataAs<std::string>("objects"), nullptr); // not a text
    EXPECT_EQ(batch.getDataByID("sand"), nullptr);
}

TEST_F(MultiLoaderTest, LoadsCompleteOnceEveryEntryIsFinished) {
    // The explicit length is needed because the first byte is zero and would end a plain literal.
    writeAsset("a.bin", std::string("\x00\x01\x02", 3));
    writeAsset("b.txt", "text");
    batch.addData("given", 7);
    // The flag picks the stored type: true gives a byte vector, false a string.
    batch.addLoad("a", "assets/a.bin", true);
    batch.addLoad("b", "assets/b.txt", false);
    EXPECT_FALSE(batch.isFinished());
    EXPECT_EQ(batch.getDataByID("a"), nullptr); // still loading
    ASSERT_TRUE(runUntil([&] { return completes > 0; }));
    runFrames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(batch.isFinished());
    EXPECT_EQ(*batch.getDataAs<std::vector<uint8_t>>("a"), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(*batch.getDataAs<std::string>("b"), "text");
    EXPECT_EQ(*batch.getDataAs<int>("given"), 7);

    // Used up: the data goes, the entries stay finished.
    batch.releaseData();
    EXPECT_EQ(batch.getDataByID("a"), nullptr);
    EXPECT_EQ(batch.getDataByID("b"), nullptr);
    EXPECT_EQ(batch.getDataByID("given"), nullptr);
    EXPECT_EQ(batch.entries().size(), 3u);
    EXPECT_TRUE(batch.isFinished());
    // Entry 1 is "a", as entries keep the order they were added in. Releasing drops its loader
    // too, not just the data.
    EXPECT_EQ(batch.entries()[1].loader, nullptr);
}

TEST_F(MultiLoaderTest, FailedLoadLeavesTheBatchUnfinished) {
    writeAsset("b.txt", "text");
    batch.addLoad("missing", "assets/missing.bin", true);
    batch.addLoad("b", "assets/b.txt", false);
    // Waits for both outcomes, because either load may end first. One failure does not stop the
    // others, but it keeps the batch from ever completing.
    ASSERT_TRUE(runUntil([&] { return failures > 0 && batch.getDataByID("b"); }));
    runFrames(3);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(batch.isFinished());
    EXPECT_EQ(batch.getDataByID("missing"), nullptr);
}

TEST_F(MultiLoaderTest, DestroyedBatchIsNotCalledBack) {
    writeAsset("b.txt", "text");
    auto other = std::make_unique<MultiLoader>();
    int calls = 0;
    auto c = other->notifier().complete.scoped([&] { ++calls; });
    other->addLoad("b", "assets/b.txt", false);
    // Destroyed before any frame has run, so the load is still pending; when it ends, it must not
    // reach the batch that asked for it.
    other.reset();
    runFrames(5);
    EXPECT_EQ(calls, 0);
}

} // namespace
