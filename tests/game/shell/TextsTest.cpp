/*
 * Tests text lookup with placeholders, the number and time formats, and a medal line that joins
 * both. The lookup tests share a small XML document loaded afresh for each test. Localization and
 * LevelData keep global state, so tests reset what they fill.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "CourseFixture.h"
#include "dataDef/LevelData.h"
#include "util/data/Formatter.h"
#include "util/data/Localization.h"

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::resetForTests();
        // In this raw string \n is a backslash and an n, so the lookup itself must turn it into a
        // line break.
        doc.load_string(R"(<?xml version="1.0" encoding="utf-8"?>
<text>
  <text id="goal"><![CDATA[GOAL!\n{0}]]></text>
  <text id="score_bonus"><![CDATA[{0}s]]></text>
  <text id="front_flip"><![CDATA[Front flip\n{1}x]]></text>
  <text id="dup"><![CDATA[first]]></text>
  <text id="dup"><![CDATA[second]]></text>
  <text id="empty"><![CDATA[]]></text>
  <text id="two"><![CDATA[{0}-{1}-{2}-{0}]]></text>
  <other id="ignored"><![CDATA[no]]></other>
  <text id="plain">plain text</text>
</text>)");
        Localization::setTranslations(doc);
    }
    void TearDown() override { Localization::resetForTests(); }
    pugi::xml_document doc;
};

// A placeholder picks its argument by number and may repeat. One without an argument stays as
// written: "a", "b" leave {2} in place. Surplus arguments are ignored.
TEST_F(LocalizationTest, PlaceholdersAndLineBreaks) {
    EXPECT_EQ(Localization::getTranslation("goal", "00:18"), "GOAL!\n00:18");
    EXPECT_EQ(Localization::getTranslation("score_bonus", 3), "3s");
    EXPECT_EQ(Localization::getTranslation("front_flip", 2, 1), "Front flip\n1x");
    EXPECT_EQ(Localization::getTranslation("two", "a", "b"), "a-b-{2}-a");
    EXPECT_EQ(Localization::getTranslation("score_bonus", 2.5), "2.5s");
    EXPECT_EQ(Localization::getTranslation("dup"), "second");
    EXPECT_EQ(Localization::getTranslation("empty"), "");
    EXPECT_EQ(Localization::getTranslation("plain", 1), "plain text");
    // Both "dup" entries share one slot, where the last wins, and the element not named text is
    // not counted.
    EXPECT_EQ(Localization::getNumAvailableTranslations(), 7); // one per id
}

// Looking up "nope" twice adds one line to the report, in order of first request. Loading
// translations again clears the report.
TEST_F(LocalizationTest, MissingIdIsBracketedAndNotedOnce) {
    EXPECT_EQ(Localization::getTranslation("nope"), "[nope]");
    EXPECT_EQ(Localization::getTranslation("nope"), "[nope]");
    EXPECT_EQ(Localization::getTranslation("ignored"), "[ignored]");
    const std::string& missing = Localization::getMissing();
    EXPECT_EQ(missing, "<text id=\"nope\"><![CDATA[(nope) ]]></text>\n<text id=\"ignored\"><![CDATA[(ignored) ]]></text>\n");
    Localization::setTranslations(doc);
    EXPECT_EQ(Localization::getMissing(), "");
}

// Milliseconds are cut, negative times show as zero and minutes run past 59: 3725000 ms is 62 min
// 5 s. Passing false drops the leading zero of the minutes.
TEST(FormatterTest, MinutesAndSeconds) {
    struct {
        long long ms;
        const char* text;
    } cases[] = {{0, "00:00"},           {999, "00:00"},         {61000, "01:01"},        {3599999, "59:59"},
                 {3600000, "60:00"},     {3725000, "62:05"},     {3665000, "61:05"},      {-5000, "00:00"},
                 {6000000 * 10, "1000:00"}};
    for (auto c : cases) EXPECT_EQ(Formatter::formatTimeNoMillis(c.ms), c.text) << c.ms;
    EXPECT_EQ(Formatter::formatTimeNoMillis(65000, false), "1:05");
}

TEST(FormatterTest, OtherFormats) {
    EXPECT_EQ(Formatter::addZero(7), "07");
    EXPECT_EQ(Formatter::addZero(12), "12");
    EXPECT_EQ(Formatter::addZeros(42, 5), "00042");
    EXPECT_EQ(Formatter::formatLargeNumber(1234567), "1,234,567");
    // Grouping begins at five digits, so 1234 stays unbroken, and the sign is not counted as a
    // digit.
    EXPECT_EQ(Formatter::formatLargeNumber(-12345, " "), "-12 345");
    EXPECT_EQ(Formatter::formatLargeNumber(1234), "1234");
    EXPECT_EQ(Formatter::formatLargeNumber(123), "123");
    // 125678 ms is 2 min 5 s 678 ms; hundredths are cut, not rounded.
    EXPECT_EQ(Formatter::formatTime(125678), "02:05.67");
    EXPECT_EQ(Formatter::formatLongTime(3725000), "01:02:05");
    EXPECT_EQ(Formatter::formatLongTime(-1), "00:00:00");
    // The second argument is the length of a day in hours: 20 h at 8 h a day is 2 days and 4 h.
    EXPECT_EQ(Formatter::formatDuration(20, 8), "2d 4h");
    // An exact hour is left as 60 minutes, so 120 gives 1 h 60 min rather than 2 h. With 49 h 5
    // min the split is 2 days, 1 h, 5 min.
    EXPECT_EQ(Formatter::formateTimeFromMinutes(120), (std::vector<long long>{0, 1, 60}));
    EXPECT_EQ(Formatter::formateTimeFromMinutes(60 * 49 + 5), (std::vector<long long>{2, 1, 5}));
    std::tm date{};
    date.tm_year = 2026 - 1900;
    // std::tm counts months from 0, so 2 is March.
    date.tm_mon = 2;
    date.tm_mday = 4;
    date.tm_hour = 9;
    date.tm_min = 7;
    EXPECT_EQ(Formatter::formatDate(date), "2026-03-04  09:07");
}

// Just the gold name is added, so the bronze line shows its id in brackets.
TEST(MedalTextTest, LineShowsLimitAndName) {
    Localization::resetForTests();
    Localization::addTranslation("medal_g", "Gold");
    LevelData::resetForTests();
    loadCourseFixture();
    EXPECT_EQ(LevelData::getLevel(0)->medalGold.formatMedalValues(), "00:18 : Gold");
    EXPECT_EQ(LevelData::getLevel(0)->medalBronze.formatMedalValues(), "00:23 : [medal_b]");
    LevelData::resetForTests();
    Localization::resetForTests();
}

} // namespace
