// The start-up reads the built-in ghost runs beside the course settings; without a usable
// file it says so and the game starts all the same, without ghosts.
#include <cstdlib>
#include <optional>

#include "StartupFixture.h"
#include "dataDef/LevelRecords.h"
#include "util/misc/Debug.h"

namespace {

class GhostStartupTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The start-up reads the files outside the asset zip from the game's assets folder.
        if (const char* was = std::getenv("TORVEX_ASSET_DIR")) assetsWas = was;
        setenv("TORVEX_ASSET_DIR", assets.c_str(), 1);
    }
    void TearDown() override {
        LevelRecords::release();
        if (assetsWas)
            setenv("TORVEX_ASSET_DIR", assetsWas->c_str(), 1);
        else
            unsetenv("TORVEX_ASSET_DIR");
        StartupFixture::TearDown();
    }

    // Starts the game up to the main menu; the trace lines of the start.
    std::string startUp() {
        Debug::enabled = true;
        ::testing::internal::CaptureStderr();
        const bool finished = start(false);
        const std::string traced = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(finished);
        EXPECT_EQ(root->startupError(), "");
        EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_MAIN);
        return traced;
    }

    std::optional<std::string> assetsWas;
};

TEST_F(GhostStartupTest, RowsOfTheFileBecomeTheCoursesGhosts) {
    write(assets / LevelRecords::FILE_NAME, LevelRecords::pack({{"A01", {300, 23, 0, 301, 24, 1}}, {"B05", {7, 8, 9}}}));
    const std::string traced = startUp();
    ASSERT_NE(LevelData::getBundledRecording("A01"), nullptr);
    EXPECT_EQ(*LevelData::getBundledRecording("A01"), (std::vector<int>{300, 23, 0, 301, 24, 1}));
    EXPECT_NE(LevelData::getBundledRecording("B05"), nullptr) << "a row needs no course of the settings";
    EXPECT_TRUE(LevelRecords::data().empty());
    EXPECT_NE(traced.find("LevelData.init() ghost data processsed, 11 values, in "), std::string::npos) << traced;
}

TEST_F(GhostStartupTest, MissingOrDamagedFileIsTracedAndTheGameStartsWithoutGhosts) {
    for (const char* content : {"", "TVGR\x01 not rows"}) {
        SCOPED_TRACE(content);
        if (*content)
            write(assets / LevelRecords::FILE_NAME, content);
        else
            std::filesystem::remove(assets / LevelRecords::FILE_NAME);
        newRoot();
        const std::string traced = startUp();
        EXPECT_NE(traced.find("LevelRecords.load() - no ghost runs"), std::string::npos) << traced;
        EXPECT_EQ(LevelData::getBundledRecording("A01"), nullptr);
        EXPECT_NE(LevelData::getLevelByID("A01"), nullptr) << "the courses are there";
    }
}

} // namespace
