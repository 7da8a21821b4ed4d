/*
 * Checks the game's real text files against the list of ids and argument counts in ids.txt. Each
 * language file is loaded through Localization and every listed id is looked up, then the two
 * languages are compared with each other. Localization holds its table in shared state, so each
 * test resets it at the end.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "util/data/Localization.h"

namespace {

std::string textsDir() {
    // Without the variable the path is relative, so the tests must then run from the source root.
    const char* src = std::getenv("TORVEX_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tools/texts/";
}

// id -> number of arguments the game passes.
std::map<std::string, int> idList() {
    std::map<std::string, int> ids;
    std::ifstream in(textsDir() + "ids.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string id;
        // Stays -1 when a line holds an id alone, which the ASSERT_GE in the test below reports.
        int args = -1;
        fields >> id >> args;
        ids[id] = args;
    }
    return ids;
}

// A set ignores order and repeats, so "{0}-{1}-{0}" gives 0 and 1, and translations may place
// arguments freely.
std::set<int> placeholders(const std::string& text) {
    std::set<int> found;
    static const std::regex pattern("\\{([0-9]+)\\}");
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert(std::stoi((*it)[1]));
    return found;
}

class TextFilesTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { Localization::resetForTests(); }
};

TEST_P(TextFilesTest, EveryIdPresentWithItsPlaceholders) {
    const auto ids = idList();
    // Stops an unreadable or empty list from passing the loop below without checking anything.
    ASSERT_FALSE(ids.empty());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((textsDir() + GetParam()).c_str())) << GetParam();
    Localization::setTranslations(doc);
    for (const auto& [id, args] : ids) {
        ASSERT_GE(args, 0) << id;
        const std::string text = Localization::getTranslation(id);
        // The id in brackets is what a failed lookup returns.
        EXPECT_NE(text, "[" + id + "]") << GetParam() << " lacks " << id;
        EXPECT_FALSE(text.empty()) << id;
        const auto used = placeholders(text);
        // Arguments count from 0, so with two arguments {2} would never be filled.
        for (int p : used) EXPECT_LT(p, args) << GetParam() << " " << id << " uses {" << p << "}";
        if (args > 0) {
            EXPECT_FALSE(used.empty()) << GetParam() << " " << id << " shows none of its arguments";
        }
    }
    EXPECT_EQ(Localization::getMissing(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFilesTest, ::testing::Values("copy_cn.xml", "copy_en.xml"));

// Catches a text that drops one of several arguments, which the test for a single file lets
// through as long as one is shown.
TEST(TextFilesAgree, BothLanguagesUseTheSamePlaceholders) {
    pugi::xml_document cn, en;
    ASSERT_TRUE(cn.load_file((textsDir() + "copy_cn.xml").c_str()));
    ASSERT_TRUE(en.load_file((textsDir() + "copy_en.xml").c_str()));
    for (const auto& [id, args] : idList()) {
        Localization::setTranslations(cn);
        const auto a = placeholders(Localization::getTranslation(id));
        Localization::setTranslations(en);
        const auto b = placeholders(Localization::getTranslation(id));
        EXPECT_EQ(a, b) << id;
    }
    Localization::resetForTests();
}

} // namespace
