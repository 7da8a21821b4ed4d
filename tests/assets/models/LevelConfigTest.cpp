// The course settings file as the game reads it at start-up.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
// Falls back to the working directory when the variable is unset.
std::string configPath() {
    const char* d = std::getenv("TORVEX_SOURCE_DIR");
    return std::string(d ? d : ".") + "/tools/levelconfig/level_config.xml";
}

// The defaults match what a missing attribute reads as, 0 seconds and no unlock, so an absent
// medal later fails the check for positive times.
struct Medal {
    int seconds = 0;
    std::string unlock;
};

// Holds one level as written in the file, before any unlock is handed down. hasFarclip tells a
// missing element from an empty one, which the farclip text alone cannot.
struct Course {
    std::string id, descr, environment, skybox, fog, farclip;
    bool hasFarclip = false;
    std::vector<std::string> groups;
    Medal g, s, b;
};

// Strips white space at both ends, so text set on its own indented line still compares equal. For
// "  abc " the first and last kept positions are 2 and 4, giving 3 characters; blank or missing
// text gives an empty string.
std::string text(const pugi::xml_node& n) {
    std::string t = n.text().get();
    size_t a = t.find_first_not_of(" \t\r\n"), z = t.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : t.substr(a, z - a + 1);
}

class LevelConfigTest : public ::testing::Test {
protected:
    // Reads the levels in document order, which the catalogue test depends on when it looks at the
    // first six.
    void SetUp() override {
        pugi::xml_parse_result r = doc_.load_file(configPath().c_str());
        ASSERT_TRUE(r) << configPath() << ": " << r.description();
        for (auto level : doc_.document_element().children("level")) {
            Course c;
            c.id = level.attribute("id").value();
            c.descr = level.attribute("descr").value();
            // A missing medals or medal element is harmless here: pugixml returns an empty node,
            // whose attributes read as 0 and an empty string.
            auto medal = [&](const char* kind) {
                auto m = level.child("medals").child(kind);
                return Medal{m.attribute("time").as_int(), m.attribute("unlock").value()};
            };
            c.g = medal("g");
            c.s = medal("s");
            c.b = medal("b");
            c.environment = text(level.child("environment"));
            c.skybox = text(level.child("skybox"));
            c.fog = text(level.child("fog"));
            c.hasFarclip = level.child("farclip");
            c.farclip = text(level.child("farclip"));
            // The groups keep the order of the file, and they are later compared as a list, so a
            // changed order fails as well as a changed name.
            for (auto g : level.children("materialgroup")) c.groups.push_back(text(g));
            courses_.push_back(c);
        }
    }

    // The unlocks as the game hands them down: bronze's to silver, silver's to gold.
    static Course inherited(Course c) {
        // Silver must be filled before gold. If just bronze carries "black", silver takes it here
        // and gold takes it from silver on the next line; the other way round gold would stay
        // empty.
        if (c.s.unlock.empty()) c.s.unlock = c.b.unlock;
        if (c.g.unlock.empty()) c.g.unlock = c.s.unlock;
        return c;
    }

    // The nodes are handles into this document, so it has to live as long as a test reads from it.
    pugi::xml_document doc_;
    std::vector<Course> courses_;
};

const std::map<std::string, std::vector<std::string>> kGroups = {
    {"desert", {"desert_sand", "desert_house", "d_props1", "container", "metal_plate", "planks", "transparent_a", "boxes", "bridge"}},
    {"tropical", {"sand", "tropic_grass", "palm", "b_props1", "container", "planks", "bridge1", "transparent_a", "rock"}},
    {"city", {"city_road", "city_building", "city_building2", "city_props", "container", "metal_plate", "planks", "transparent_a", "boxes", "bridge"}},
    {"arctic", {"snow", "ice", "arctic_rock", "arctic_house", "a_props1", "container", "metal_plate", "planks", "transparent_a", "boxes", "bridge"}},
};
// The fog colours are compared as text, so the same colour written with capital digits would not
// match.
const std::map<std::string, std::pair<std::string, std::string>> kSkyAndFog = {
    {"desert", {"desert_sky", "0xcd8a48"}},
    {"tropical", {"tropic_sky", "0x3770a9"}},
    {"city", {"city_sky", "0x9b753f"}},
    {"arctic", {"arctic_sky", "0xffffff"}},
};
// Every paint but "blue_squid", which is always unlocked.
const std::set<std::string> kLockedPaints = {"fast_fire", "black", "beehive", "shark", "green_flames", "red_zebra", "secret_paint"};
} // namespace

// The maps must be equal, so an extra setting fails just as a missing one does. A setting without
// a value reads as -1, which matches none of the wanted numbers.
TEST_F(LevelConfigTest, TuningValues) {
    std::map<std::string, double> got;
    for (auto config : doc_.document_element().children("config"))
        for (auto s : config.children("setting")) got[s.attribute("id").value()] = s.attribute("value").as_double(-1);
    const std::map<std::string, double> want = {{"simulation_speed", 1.0}, {"backwardLeanSpeed", 50.0},
                                                {"forwardLeanSpeed", 50.0}, {"vehicleRotationDampning", 0.90},
                                                {"engineDampning", 0.97}};
    EXPECT_EQ(got, want);
}

TEST_F(LevelConfigTest, EighteenCoursesEachInTheEnvironmentOfItsLetter) {
    std::set<std::string> ids;
    for (const auto& c : courses_) ids.insert(c.id);
    const std::set<std::string> want = {"A01", "A02", "A03", "A04", "B01", "B02", "B03", "B04", "B05",
                                        "C01", "C02", "C03", "C04", "D01", "D02", "D03", "D04", "D05"};
    // The set drops repeated ids, so the number of courses is checked separately to catch a
    // duplicate.
    EXPECT_EQ(courses_.size(), 18u);
    EXPECT_EQ(ids, want);
    const std::map<char, std::string> envOf = {{'A', "arctic"}, {'B', "tropical"}, {'C', "city"}, {'D', "desert"}};
    for (const auto& c : courses_) {
        // The next line looks at the first letter, so an empty id has to stop the test here.
        ASSERT_FALSE(c.id.empty());
        EXPECT_EQ(c.environment, envOf.at(c.id[0])) << c.id;
        // at() throws for an unknown key. This check guards the lookups in both tables, which hold
        // the same four environments.
        ASSERT_TRUE(kGroups.count(c.environment)) << c.id;
        EXPECT_EQ(c.groups, kGroups.at(c.environment)) << c.id;
        EXPECT_EQ(c.skybox, kSkyAndFog.at(c.environment).first) << c.id;
        EXPECT_EQ(c.fog, kSkyAndFog.at(c.environment).second) << c.id;
        // A Chinese title: at least one byte outside ASCII.
        bool wide = false;
        // The unsigned type is needed: where char is signed, bytes of 0x80 and above are negative
        // and would never pass the comparison.
        for (unsigned char ch : c.descr) wide |= ch >= 0x80;
        EXPECT_TRUE(wide) << c.id << " title \"" << c.descr << "\"";
        if (c.hasFarclip) {
            EXPECT_GT(std::stod(c.farclip), 0.0) << c.id;
        }
    }
}

TEST_F(LevelConfigTest, CatalogueStartsWithTheShippedRows) {
    // A null farclip means the element must be absent. For the silver unlock, null skips the
    // unlock checks for that row, while an empty string demands that there is none.
    struct Row {
        const char *id, *descr, *env, *farclip, *silverUnlock;
    };
    const Row rows[] = {{"D05", "沙漠边缘", "desert", "1500", ""},  {"B04", "海滩", "tropical", nullptr, "fast_fire"},
                        {"C04", "城市乐园", "city", nullptr, ""},    {"D04", "沙漠车场", "desert", "1500", ""},
                        {"A04", "初战极地", "arctic", nullptr, "green_flames"}, {"B01", "空中走廊", "tropical", nullptr, nullptr}};
    // Must be fatal, because the loop indexes the first six courses.
    ASSERT_GE(courses_.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Course& c = courses_[i];
        EXPECT_EQ(c.id, rows[i].id);
        EXPECT_EQ(c.descr, rows[i].descr) << c.id;
        EXPECT_EQ(c.environment, rows[i].env) << c.id;
        EXPECT_EQ(c.hasFarclip, rows[i].farclip != nullptr) << c.id;
        if (rows[i].farclip) {
            EXPECT_EQ(c.farclip, rows[i].farclip) << c.id;
        }
        if (rows[i].silverUnlock) {
            // The shipped rows carry no other unlock attributes than these.
            EXPECT_EQ(c.s.unlock, rows[i].silverUnlock) << c.id;
            EXPECT_EQ(c.g.unlock, "") << c.id;
            EXPECT_EQ(c.b.unlock, "") << c.id;
        }
    }
    // The shipped file's first course: gold 27 s, silver 30 s, bronze 33 s.
    EXPECT_EQ(courses_[0].g.seconds, 27);
    EXPECT_EQ(courses_[0].s.seconds, 30);
    EXPECT_EQ(courses_[0].b.seconds, 33);
}

// Both comparisons are strict, so equal times fail as well. With gold above 0, all three times
// have to be present.
TEST_F(LevelConfigTest, MedalTimesGetLongerFromGoldToBronze) {
    for (const auto& c : courses_) {
        EXPECT_GT(c.g.seconds, 0) << c.id;
        EXPECT_LT(c.g.seconds, c.s.seconds) << c.id;
        EXPECT_LT(c.s.seconds, c.b.seconds) << c.id;
    }
}

TEST_F(LevelConfigTest, EveryLockedPaintCanBeWonAndShowsAsNewlyUnlocked) {
    std::set<std::string> reachable;
    std::set<std::string> secretBy;
    for (const auto& raw : courses_) {
        // The names are checked before they are handed down, so a misspelt one is reported at the
        // medal that carries it and not again for those that inherit it.
        for (const Medal* m : {&raw.g, &raw.s, &raw.b})
            if (!m->unlock.empty()) {
                EXPECT_TRUE(kLockedPaints.count(m->unlock)) << raw.id << ": " << m->unlock;
            }
        // After handing down, gold differs from silver just when both were set to different
        // paints. Silver "black" with an empty gold passes; silver "black" with gold "shark"
        // fails.
        Course c = inherited(raw);
        // The result popup reports a new paint from the gold medal's unlock only, so a course
        // must not give its silver or bronze a paint that its gold does not carry.
        if (!c.s.unlock.empty()) {
            EXPECT_EQ(c.g.unlock, c.s.unlock) << raw.id;
        }
        if (!c.b.unlock.empty()) {
            EXPECT_EQ(c.s.unlock, c.b.unlock) << raw.id;
        }
        if (!c.g.unlock.empty()) reachable.insert(c.g.unlock);
        // The secret paint must be winnable by a good player, not only by a perfect run or a
        // course found behind the portal.
        if (c.s.unlock == "secret_paint" && raw.id != "B05") secretBy.insert(raw.id);
    }
    // Equality works both ways: no locked paint may be left without a course that awards it, and
    // none outside the list may be awarded.
    EXPECT_EQ(reachable, kLockedPaints);
    EXPECT_FALSE(secretBy.empty());
}
