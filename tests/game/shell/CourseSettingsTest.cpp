/*
 * Checks how the settings document becomes config values and a course catalogue, and how a
 * finished run is turned into a time, a medal, a score and a line of text. Every fixture test
 * starts from freshly reset statics with the three fixture courses loaded; tests that need other
 * input reset again and parse their own document. The expected medal limits and course positions
 * all derive from that fixture, so a change there shifts numbers here.
 */
#include <gtest/gtest.h>

#include "CourseFixture.h"
#include "Config.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/MedalData.h"

namespace {

class CourseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Config::resetForTests();
        LevelData::resetForTests();
        loadCourseFixture();
    }
    void TearDown() override {
        Config::resetForTests();
        LevelData::resetForTests();
    }
};

// The sections are read in order, so the 42 of the second one replaces the 50 of the first. An
// unknown id is ignored, and settings the document leaves out, such as pickupTime, hold their
// defaults.
TEST_F(CourseSettingsTest, ConfigTakesKnownSettingsLaterWinsOthersDefault) {
    EXPECT_DOUBLE_EQ(Config::simulationSpeed, 1.0);
    EXPECT_DOUBLE_EQ(Config::backwardLeanSpeed, 50.0);
    EXPECT_DOUBLE_EQ(Config::forwardLeanSpeed, 42.0);
    EXPECT_DOUBLE_EQ(Config::vehicleRotationDampning, 0.90);
    EXPECT_EQ(Config::pickupTime, 2000);
    EXPECT_FALSE(Config::recordingEnabled);
}

TEST_F(CourseSettingsTest, ConfigKeepsDefaultForValueThatIsNoNumber) {
    // Drops the values loaded in SetUp; otherwise a kept value could not be told from a default.
    Config::resetForTests();
    pugi::xml_document doc;
    doc.load_string(R"(<levels><config><setting id="engineDampning" value="fast"/></config></levels>)");
    Config::init(doc);
    EXPECT_DOUBLE_EQ(Config::engineDampning, 0.97);
}

TEST_F(CourseSettingsTest, ConfigKeepsDefaultForValueOutOfRange) {
    // Maps a setting's id in the document to the field it fills. An id not listed falls through to
    // forwardLeanSpeed, so a new setting needs its own line here before it joins the table.
    const auto read = [](const std::string& id) {
        if (id == "simulation_speed") return Config::simulationSpeed;
        if (id == "vehicleRotationDampning") return Config::vehicleRotationDampning;
        if (id == "engineDampning") return Config::engineDampning;
        if (id == "backwardLeanSpeed") return Config::backwardLeanSpeed;
        return Config::forwardLeanSpeed;
    };
    const char* ids[] = {"simulation_speed", "vehicleRotationDampning", "engineDampning", "backwardLeanSpeed", "forwardLeanSpeed"};
    // Each value for each setting: absurd ones keep the default, sane ones are taken.
    struct Value {
        const char* text;
        bool sane;
    } values[] = {{"inf", false}, {"-inf", false}, {"nan", false}, {"1e308", false}, {"-1e308", false}, {"-0.5", false},
                  {"0.5", true}};
    for (const char* id : ids) {
        for (const Value& v : values) {
            SCOPED_TRACE(std::string(id) + " = " + v.text);
            Config::resetForTests();
            // Read straight after the reset, so this is the built-in default that a rejected value
            // must leave in place.
            const double before = read(id);
            pugi::xml_document doc;
            doc.load_string(("<levels><config><setting id=\"" + std::string(id) + "\" value=\"" + v.text + "\"/></config></levels>").c_str());
            Config::init(doc);
            EXPECT_DOUBLE_EQ(read(id), v.sane ? 0.5 : before);
        }
    }
    // Beyond the top of each range.
    for (const auto& [id, value] : std::vector<std::pair<std::string, std::string>>{
             {"simulation_speed", "11"}, {"vehicleRotationDampning", "1.01"}, {"engineDampning", "2"}, {"forwardLeanSpeed", "1001"}}) {
        SCOPED_TRACE(id);
        Config::resetForTests();
        const double before = read(id);
        pugi::xml_document doc;
        doc.load_string(("<levels><config><setting id=\"" + id + "\" value=\"" + value + "\"/></config></levels>").c_str());
        Config::init(doc);
        EXPECT_DOUBLE_EQ(read(id), before);
    }
}

// Numbers that cannot be used become 0 for medal times and fog, and 1500 for the far clip. A
// negative far clip also falls back, while a merely large one such as 999999 is accepted.
TEST_F(CourseSettingsTest, AbsurdCourseNumbersFallBack) {
    // Clears the courses from SetUp, so the positions below refer to this document.
    LevelData::resetForTests();
    pugi::xml_document doc;
    doc.load_string(R"(<levels>
      <level id="X1"><medals><g time="1e308"/><s time="-1e300"/><b time="nan"/></medals><fog>1e300</fog><farclip>1e308</farclip></level>
      <level id="X2"><fog>0xffffffffffffffffff</fog><farclip>-5</farclip></level>
      <level id="X3"><farclip>999999</farclip></level>
    </levels>)");
    LevelData::init(doc);
    ASSERT_EQ(LevelData::getNumLevels(), 3);
    auto x1 = LevelData::getLevel(0);
    EXPECT_EQ(x1->medalGold.time, 0);
    EXPECT_EQ(x1->medalSilver.time, 0);
    EXPECT_EQ(x1->medalBronze.time, 0);
    EXPECT_EQ(x1->fogColor, 0u);
    EXPECT_DOUBLE_EQ(x1->farClip, 1500);
    EXPECT_DOUBLE_EQ(LevelData::getLevel(1)->farClip, 1500);
    EXPECT_DOUBLE_EQ(LevelData::getLevel(2)->farClip, 999999);
}

// The id is lower-cased for the folder and the zip but keeps its case in file names: D05 gives
// levels/d05/level_D05_statics.obj. A position outside the list or an unknown id gives null, so
// callers have to check.
TEST_F(CourseSettingsTest, CatalogueFieldsAndPaths) {
    ASSERT_EQ(LevelData::getNumLevels(), 3);
    auto d05 = LevelData::getLevel(0);
    EXPECT_EQ(d05->id, "D05");
    EXPECT_EQ(d05->description, "沙漠边缘");
    // The fixture has spaces around this word, so the text is trimmed before it is matched.
    EXPECT_EQ(d05->environment, LevelData::ENV_DESERT);
    EXPECT_EQ(d05->skyboxID, "desert_sky");
    EXPECT_EQ(d05->fogColor, 0xcd8a48u);
    EXPECT_EQ(d05->materialGroups,
              (std::vector<std::string>{"levels/d05/level_D05_gfx_desert_sand.obj", "levels/d05/level_D05_gfx_desert_house.obj"}));
    EXPECT_EQ(d05->staticsPath, "levels/d05/level_D05_statics.obj");
    EXPECT_EQ(d05->objectsPath, "levels/d05/level_D05_objs.xml");
    EXPECT_EQ(d05->zipPath, "assets/d05.zip");
    EXPECT_EQ(LevelData::getLevel(1)->fogColor, 3631273u); // a decimal number works too
    // This course has no farclip element at all; it gets the same default as an empty one.
    EXPECT_DOUBLE_EQ(LevelData::getLevel(1)->farClip, 1500);
    EXPECT_DOUBLE_EQ(LevelData::getLevel(2)->farClip, 1500); // empty farclip
    EXPECT_EQ(LevelData::getLevel(2)->fogColor, 0u);
    EXPECT_EQ(LevelData::getLevelByID("C04")->index, 2);
    EXPECT_EQ(LevelData::getLevelByID("A01"), nullptr);
    EXPECT_EQ(LevelData::getLevel(3), nullptr);
    EXPECT_EQ(LevelData::getLevel(-1), nullptr);
    EXPECT_EQ(LevelData::getBundledRecording("D05"), nullptr);
}

TEST_F(CourseSettingsTest, MedalLimitsAreSevenHundredMsPerSecond) {
    auto d05 = LevelData::getLevel(0);
    EXPECT_EQ(d05->medalGold.time, 18900);
    EXPECT_EQ(d05->medalSilver.time, 21000);
    EXPECT_EQ(d05->medalBronze.time, 23100);
    EXPECT_EQ(LevelData::getLevel(1)->medalGold.time, 7700);  // not 7699
    EXPECT_EQ(LevelData::getLevel(2)->medalGold.time, 28000); // fraction digits dropped
}

// A medal without an unlock of its own takes the one from the medal below, working from bronze to
// gold. Nothing moves down, so the bronze of B04 stays empty, and a course without unlocks stays
// empty throughout.
TEST_F(CourseSettingsTest, UnlocksPassUpToBetterMedalsOnly) {
    auto b04 = LevelData::getLevel(1); // silver only
    EXPECT_EQ(b04->medalGold.unlock, "fast_fire");
    EXPECT_EQ(b04->medalSilver.unlock, "fast_fire");
    EXPECT_EQ(b04->medalBronze.unlock, "");
    auto c04 = LevelData::getLevel(2); // gold's own unlock stays; bronze's climbs to silver
    EXPECT_EQ(c04->medalGold.unlock, "shark");
    EXPECT_EQ(c04->medalSilver.unlock, "beehive");
    EXPECT_EQ(c04->medalBronze.unlock, "beehive");
    EXPECT_EQ(LevelData::getLevel(0)->medalGold.unlock, "");
}

struct FinalCase {
    int stopwatch;
    int bonus;
    int finalTime;
    const char* medal; // "" for none
};

// Inherits the course fixture as well as the parameter, so each case is judged against the limits
// of D05: 18900, 21000 and 23100.
class FinalTimeTest : public CourseSettingsTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalTimeTest, FinalTimeMedalAndText) {
    const FinalCase c = GetParam();
    LevelResult r(LevelData::getLevel(0));
    r.stopWatchTime = c.stopwatch;
    r.addBonusTime(c.bonus);
    EXPECT_EQ(r.getFinalTime(), c.finalTime);
    const MedalData* m = r.getMedal();
    // A null medal means the run was slower than bronze; it is mapped to the empty text used in
    // the table.
    EXPECT_EQ(m ? m->type : "", c.medal);
    // The text holds the id, a 0, the final time and the position of the course in the catalogue.
    EXPECT_EQ(r.toString(), "D05|0|" + std::to_string(c.finalTime) + "|0");
}

// The bonus is taken off first, then the rest is cut to whole seconds towards zero: 30500 - 12000
// = 18500 gives 18000. Limits are inclusive and compared with the cut time, so 18999 still earns
// gold while 19000 is silver. For 60999 - 62000 = -1001 the cut gives -1000, and -500 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, FinalTimeTest,
                         ::testing::Values(FinalCase{18999, 0, 18000, "g"}, FinalCase{30500, 12000, 18000, "g"},
                                           FinalCase{18900, 0, 18000, "g"}, FinalCase{19000, 0, 19000, "s"},
                                           FinalCase{21000, 0, 21000, "s"}, FinalCase{23100, 0, 23000, "b"},
                                           FinalCase{24000, 0, 24000, ""}, FinalCase{60999, 2000, 58000, ""},
                                           // a bonus beyond the stopwatch: 0 within a second, negative beyond
                                           FinalCase{60999, 62000, -1000, "g"}, FinalCase{1000, 1500, 0, "g"},
                                           FinalCase{0, 7500, -7000, "g"}));

// Reading back treats the stored time as final: there is no bonus left to subtract, and writing
// the result again yields the same text.
TEST_F(CourseSettingsTest, ResultTextReadBack) {
    auto r = LevelResult::fromString("D05|0|18000|0");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, "D05");
    EXPECT_EQ(r->levelData->index, 0);
    EXPECT_EQ(r->getTempTime(), 18000);
    EXPECT_EQ(r->getBonusTime(), 0);
    EXPECT_EQ(r->getFinalTime(), 18000);
    // Found by position, not identifier.
    EXPECT_EQ(LevelResult::fromString("XXX|0|5000|2")->levelData->id, "C04");
    // A negative time reads back as it was written.
    EXPECT_EQ(LevelResult::fromString("D05|0|-1000|0")->getFinalTime(), -1000);
    EXPECT_EQ(LevelResult::fromString("D05|0|-1000|0")->toString(), "D05|0|-1000|0");
}

// The last field must be a whole number that names one of the three courses, 0 to 2, and the time
// must fit an int, which 99999999999 does not. A missing field also makes the whole text
// unreadable; nothing is partly filled in.
TEST_F(CourseSettingsTest, UnreadableResultTextsGiveNothing) {
    for (const char* text : {"D05|0|18000|3", "D05|0|18000|-1", "D05|0|abc|0", "D05|0|18000|x", "D05|0|18000", "", "D05",
                             "D05|0|18000|0.5", "D05|0|99999999999|0"})
        EXPECT_EQ(LevelResult::fromString(text), nullptr) << text;
}

TEST_F(CourseSettingsTest, PelloraScore) {
    LevelResult r(LevelData::getLevel(0));
    r.stopWatchTime = 18000;
    EXPECT_EQ(r.getPelloraScore(), 217);
    r.stopWatchTime = 40000;
    EXPECT_EQ(r.getPelloraScore(), 0);
    // 500 ms is cut to 0 seconds, and a final time of 0 scores nothing instead of counting as the
    // fastest run.
    r.stopWatchTime = 500;
    EXPECT_EQ(r.getPelloraScore(), 0); // final time 0
}

// The id is what stands between the _gfx_ mark and the file extension. Without the mark, or with
// nothing after it, the result is empty.
TEST(LevelDataPaths, IdFromPath) {
    EXPECT_EQ(LevelData::getIDFromPath("levels/d05/level_D05_gfx_desert_sand.obj"), "desert_sand");
    EXPECT_EQ(LevelData::getIDFromPath("levels/d05/level_D05_statics.obj"), "");
    EXPECT_EQ(LevelData::getIDFromPath("_gfx_"), "");
}

} // namespace
