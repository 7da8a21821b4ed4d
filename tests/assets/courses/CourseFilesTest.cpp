// The course zip's files as the game's course construction reads them.
#include <gtest/gtest.h>

#include <cmath>

#include "CourseFiles.h"

namespace {

// classify maps an entry's name to the id it is filed under, and an empty id stands for an entry
// that is none of these. Groups take their id from the text between "_gfx_" and ".obj".
TEST(CourseFiles, EntriesAreFiledByTheEndOfTheirName) {
    struct Case {
        const char* name;
        const char* id;
    };
    const Case cases[] = {
        {"levels/d05/level_D05_statics.obj", "statics"}, // never a group, though it ends in .obj
        {"levels/d05/level_D05_objs.xml", "objects"},
        {"levels/d05/level_D05_gfx_desert_sand.obj", "desert_sand"},
        {"levels/d05/level_D05_gfx_transparent_a.obj", "transparent_a"},
        {"level_B04_gfx_bridge1.obj", "bridge1"},
        {"levels/d05/", ""},                              // a folder entry
        {"levels/d05/readme.txt", ""},
        {"levels/d05/level_D05_mesh.obj", ""},            // no "_gfx_"
        {"a_gfx_b_gfx_c.obj", "b_gfx_c"},                 // the text after the first "_gfx_"
    };
    // The name is printed on failure because EXPECT goes on through the remaining rows.
    for (const Case& c : cases) EXPECT_EQ(CourseFiles::classify(c.name), c.id) << c.name;
}

// The id appears in two spellings: lower case for the folder and the zip, as given inside the file
// name. D05 therefore gives both "d05/" and "level_D05".
TEST(CourseFiles, PathsFollowTheCourseId) {
    EXPECT_EQ(CourseFiles::staticsName("D05"), "levels/d05/level_D05_statics.obj");
    EXPECT_EQ(CourseFiles::objectsName("D05"), "levels/d05/level_D05_objs.xml");
    EXPECT_EQ(CourseFiles::groupName("D05", "desert_sand"), "levels/d05/level_D05_gfx_desert_sand.obj");
    EXPECT_EQ(CourseFiles::zipName("B04"), "b04.zip");
}

TEST(CourseFiles, OutlineRunsBecomePiecesOnlyWhenClosed) {
    // pointsInFirst is compared only in rows that expect a piece; the others carry 0.
    struct Case {
        const char* text;
        size_t pieces;
        size_t pointsInFirst;
    };
    // In the fourth row the "f" line closes the first run, and the second is dropped because the
    // text ends on a vertex. In the last row "o b" closes a run of four and "s off" closes the
    // next, giving two pieces.
    const Case cases[] = {
        {"v 0 0 0\nv 10 0 0\nv 10 10 0\nf 1 2 3\n", 1, 3},
        {"v 0 0 0\nv 10 0 0\nv 10 10 0", 0, 0},                        // the last line is a vertex line
        {"v 0 0 0\nv 10 0 0\nv 10 10 0\n", 1, 3},                      // the empty line after it closes the run
        {"v 0 0 0\nv 10 0 0\nv 10 10 0\nf 1 2 3\nv 0 0 0\nv 1 0 0\nv 1 1 0", 1, 3},
        {"o a\nv 0 0 0\nv 10 0 0\nv 5 5 0\nv 0 5 0\no b\nv 1 1 0\nv 2 1 0\nv 2 2 0\ns off\n", 2, 4},
    };
    for (const Case& c : cases) {
        auto pieces = CourseFiles::readStatics(c.text);
        // ASSERT leaves the test on a mismatch, so pieces[0] below is never read from an empty
        // result.
        ASSERT_EQ(pieces.size(), c.pieces) << c.text;
        if (c.pieces) {
            EXPECT_EQ(pieces[0].size(), c.pointsInFirst);
        }
    }
}

TEST(CourseFiles, OutlineFieldsAreSplitAtSingleBlanks) {
    // Splitting "v  3 4 0" at each blank puts an empty field where x is expected, so x is NaN. "v
    // 5" has an x but no y. Both vertices still count as points, and the "f" line closes the run.
    auto pieces = CourseFiles::readStatics("v 1.5 -2 0\nv  3 4 0\nv 5\nf 1 2 3\n");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(pieces[0][0].x, 1.5);
    EXPECT_DOUBLE_EQ(pieces[0][0].y, -2);
    EXPECT_TRUE(std::isnan(pieces[0][1].x)); // a double blank shifts the fields
    EXPECT_TRUE(std::isnan(pieces[0][2].y)); // a missing field
}

TEST(CourseFiles, WrittenFilesReadBack) {
    GroundPiece p;
    p.points = {{-600, -600}, {0, -600}, {0, 12.5}, {-600, 0}};
    // Writing the same piece twice shows that the text closes each run; otherwise the eight points
    // would not read back as two pieces of four.
    auto pieces = CourseFiles::readStatics(CourseFiles::staticsText({p, p}));
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[1].size(), 4u);
    EXPECT_DOUBLE_EQ(pieces[1][2].y, 12.5);

    CourseObject o{"barrel_3", {10, 20, 30}, {0, 90, 0}, {16, 27, 16}};
    std::string xml = CourseFiles::objectsText({o});
    // Checked in the text as well as after reading: if writer and reader both left out the
    // negation, the round trip alone would still give 30.
    EXPECT_NE(xml.find("<pos>10,20,-30</pos>"), std::string::npos) << "the file's z is the world's negated";
    std::vector<CourseObject> back;
    std::string error;
    ASSERT_TRUE(CourseFiles::readObjects(xml, &back, &error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "barrel_3");
    EXPECT_DOUBLE_EQ(back[0].pos.z, 30);
    EXPECT_DOUBLE_EQ(back[0].rot.y, 90);
}

// A bad number does not fail the read: the call returns true and only that component becomes NaN.
TEST(CourseFiles, ObjectNumbersThatDoNotParseAreNotANumber) {
    std::vector<CourseObject> objs;
    std::string error;
    ASSERT_TRUE(CourseFiles::readObjects("<objects><obj><name>car_1</name><pos>1,x,3</pos><rot>0,0</rot>"
                                         "<size>1,2,3</size></obj></objects>",
                                         &objs, &error));
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_TRUE(std::isnan(objs[0].pos.y));
    // "0,0" has no third field, so z is NaN just like the unparsable "x" above.
    EXPECT_TRUE(std::isnan(objs[0].rot.z));
    // Unclosed elements, unlike bad numbers, make the whole read return false.
    EXPECT_FALSE(CourseFiles::readObjects("<objects><obj>", &objs, &error));
}

} // namespace
