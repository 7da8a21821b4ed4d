// The eighteen course sources: each compiles, passes the checker, and builds the same bytes
// every time; the built zips (when the assets are built) pass too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CourseCompiler.h"
#include "CourseFiles.h"
#include "CourseMap.h"
#include "CourseValidator.h"
#include "LevelConfig.h"
#include "TestFiles.h"
#include "platform/zip/ZipArchive.h"
#include "RequireAssets.h"

#include <tiny_obj_loader.h>

namespace {
namespace fs = std::filesystem;

// Without the variable the paths below are relative to the working directory, so the tests then
// have to be started from the top of the source tree.
std::string sourceDir() {
    const char* d = std::getenv("TORVEX_SOURCE_DIR");
    return d ? d : ".";
}

// gtest builds a new fixture for each test, so config_ is read afresh every time. A fatal failure
// in SetUp keeps the test body from running on settings that did not load.
class CourseSources : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(config_.load(sourceDir() + "/tools/levelconfig/level_config.xml", &error)) << error;
    }

    // The zip's entries as makecourse writes them.
    std::vector<CourseValidator::Entry> entriesOf(const CourseData& c) {
        // The order is part of the result: the outline comes first, then the groups in the order
        // of the settings, then the objects. One test compares entries by index, and the zip test
        // expects the outline at the front.
        std::vector<CourseValidator::Entry> e;
        e.push_back({CourseFiles::staticsName(c.id), CourseFiles::staticsText(c.pieces)});
        // The course id must be one the settings list, because the result of find is dereferenced
        // directly. at() throws if a listed group has no mesh, so the course has to be compiled
        // successfully first.
        for (const std::string& g : config_.find(c.id)->groups)
            e.push_back({CourseFiles::groupName(c.id, g), c.meshes.at(g).toObj(c.id + "_" + g)});
        e.push_back({CourseFiles::objectsName(c.id), CourseFiles::objectsText(c.objects)});
        return e;
    }

    // Builds a course from its source file under tools/courses/levels. On false the caller prints
    // the error text, so each call passes a string for it.
    bool compile(const std::string& id, CourseData* out, std::string* error) {
        fs::path p = fs::path(sourceDir()) / "tools/courses/levels" / (id + ".course");
        CourseCompiler compiler(config_);
        return compiler.compile(TestFiles::read(p), p.string(), out, error);
    }

    LevelConfig config_;
};

TEST_F(CourseSources, EveryCourseOfTheSettingsCompilesAndPasses) {
    // The fixed count matters because the loop below covers just what the settings list: a course
    // dropped from them would otherwise go unnoticed.
    ASSERT_EQ(config_.courses().size(), 18u);
    // Counted across all the courses, since the portal may stand in any one of them.
    int portals = 0;
    for (const LevelConfig::Course& course : config_.courses()) {
        CourseData data;
        std::string error;
        // A course that does not compile ends the test, as there is nothing to check. The
        // checker's problems are added as non-fatal failures instead, so one run lists them for
        // all the courses.
        ASSERT_TRUE(compile(course.id, &data, &error)) << error;
        for (const std::string& p : CourseValidator::check(course, entriesOf(data))) ADD_FAILURE() << p;
        for (const CourseObject& o : data.objects) {
            if (CourseValidator::kindOf(o.name) == "portal") ++portals;
            if (course.environment == "tropical") { // the water plane ends at x 15250
                // The limit keeps objects more than 250 units short of the water's end.
                EXPECT_LT(o.pos.x, 15000) << course.id << " " << o.name;
            }
        }
    }
    EXPECT_EQ(portals, 1) << "one course carries the portal to the hidden course";
}

TEST_F(CourseSources, TheSameSourceGivesTheSameFiles) {
    CourseData a, b;
    std::string error;
    // Each call makes its own compiler, so the second result cannot lean on state left in the
    // first one.
    ASSERT_TRUE(compile("B03", &a, &error)) << error;
    ASSERT_TRUE(compile("B03", &b, &error)) << error;
    auto ea = entriesOf(a), eb = entriesOf(b);
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(ea.size(), eb.size());
    for (size_t i = 0; i < ea.size(); ++i) EXPECT_TRUE(ea[i] == eb[i]) << ea[i].first;
}

// The road's mesh is the outline extruded in depth: the face towards the camera has exactly
// the outline's corners, so what the player sees is what the wheels touch.
TEST_F(CourseSources, GroundMeshFollowsTheOutline) {
    CourseData data;
    std::string error;
    ASSERT_TRUE(compile("D02", &data, &error)) << error;
    // Corners are keyed in whole tenths of a unit, so small rounding differences between mesh and
    // outline do not matter: x 12.34 and x 12.3401 both become 123.
    std::set<std::pair<long, long>> front;
    // Corners at any of three depths, z -60, -70 or -40, count as the front. All the groups go
    // into one set, because the pieces are not matched to the group that draws them.
    for (const auto& [group, mesh] : data.meshes)
        for (const Vec3& v : mesh.positions())
            if (std::fabs(v.z + 60) < 1e-6 || std::fabs(v.z + 70) < 1e-6 || std::fabs(v.z + 40) < 1e-6)
                front.insert({std::lround(v.x * 10), std::lround(v.y * 10)});
    // The comparison runs one way: each outline corner must be found in the mesh, while extra mesh
    // corners are not reported.
    for (const GroundPiece& p : data.pieces)
        for (const P2& q : p.points)
            EXPECT_TRUE(front.count({std::lround(q.x * 10), std::lround(q.y * 10)})) << q.x << "," << q.y;
}

// Where two pieces of the road meet, the walls between them lie inside the ground. Only the
// walls that can be seen are made: both sides of the start wall and of the end wall, and the
// taller wall of a step.
TEST_F(CourseSources, WallsAreMadeOnlyWhereTheGroundEnds) {
    // Every material group of the course must have something: a short stretch of road each.
    std::string others;
    // The opening 400 and the slope's 200 cancel the start at -600, so the step stands at the
    // summed length of the other stretches. With eight other groups that is 8 * 50 = 400.
    long x0 = 0; // where the step up stands: the other groups' stretches move it on
    for (const std::string& g : config_.find("D05")->groups)
        if (g != "desert_sand") {
            others += "group " + g + "\nflat 50\n";
            x0 += 50;
        }
    // The road returns to desert_sand before the slope and the step, so the step's wall lands in
    // the one mesh examined below.
    const std::string text = "course D05\nenv desert\nroad desert_sand -600 0\nflat 400\n" + others +
                             "group desert_sand\nslope 200 50\nstep 40\nflat 200\nend 300\n";
    CourseCompiler compiler(config_);
    CourseData data;
    std::string error;
    ASSERT_TRUE(compiler.compile(text, "t.course", &data, &error)) << error;
    // Where the walls stand: triangles whose three corners share an x.
    std::set<long> walls;
    const std::vector<Vec3> v = data.meshes.at("desert_sand").positions();
    // The positions come as a plain list, three to a triangle. A triangle whose corners share an x
    // stands upright across the road, which makes it a wall.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        if (std::fabs(v[i].x - v[i + 1].x) < 1e-6 && std::fabs(v[i].x - v[i + 2].x) < 1e-6) walls.insert(std::lround(v[i].x));
    // The sets must be equal, so a wall at an inner joint fails too. With x0 = 400 the walls stand
    // at -660 and -600 (start), 400 (step), and 900 and 960 (end). The joint at 600, between the
    // last flat and the end stretch, must not appear.
    EXPECT_EQ(walls, (std::set<long>{-660, -600, x0, x0 + 500, x0 + 560}));
}

// Each group file is one textured, flat-shaded mesh an ordinary OBJ reader takes whole.
TEST_F(CourseSources, GroupMeshesReadAsOneTexturedMesh) {
    CourseData data;
    std::string error;
    ASSERT_TRUE(compile("A03", &data, &error)) << error;
    for (const std::string& g : config_.find("A03")->groups) {
        tinyobj::ObjReader reader;
        tinyobj::ObjReaderConfig cfg;
        // Faces are kept as written, so a polygon with more corners is not quietly split into
        // triangles before the count.
        cfg.triangulate = false;
        ASSERT_TRUE(reader.ParseFromString(data.meshes.at(g).toObj("A03_" + g), "", cfg)) << g << reader.Error();
        ASSERT_EQ(reader.GetShapes().size(), 1u) << g;
        const auto& mesh = reader.GetShapes()[0].mesh;
        EXPECT_EQ(mesh.num_face_vertices.size(), data.meshes.at(g).triangleCount()) << g;
        for (const auto& i : mesh.indices) {
            // The reader gives -1 for a corner that names no texture coordinate or normal.
            EXPECT_GE(i.texcoord_index, 0) << g;
            EXPECT_GE(i.normal_index, 0) << g;
        }
    }
}

TEST_F(CourseSources, SceneryKeepsOffTheRoad) {
    for (const LevelConfig::Course& course : config_.courses()) {
        CourseData data;
        std::string error;
        ASSERT_TRUE(compile(course.id, &data, &error)) << error;
        // The first group listed for a course is taken as its road surface, so the order of the
        // groups in the settings matters here.
        std::set<std::string> track = {course.groups.front(), "bridge", "bridge1", "transparent_a", "ice",
                                       "tropic_grass", "metal_plate", "planks"};
        for (const auto& [group, mesh] : data.meshes) {
            if (track.count(group)) continue; // the road, its set pieces and railings
            // A depth of exactly 70 passes. The loop stops at the first corner that comes nearer,
            // giving one failure per group rather than one per corner.
            for (const Vec3& v : mesh.positions())
                if (v.z < 70) {
                    ADD_FAILURE() << course.id << ": " << group << " reaches z " << v.z;
                    break;
                }
        }
    }
}

TEST_F(CourseSources, MapShowsGroundAndObjectsByKind) {
    CourseData data;
    std::string error;
    ASSERT_TRUE(compile("D04", &data, &error)) << error;
    plat::Image map = CourseMap::draw(entriesOf(data), 800);
    ASSERT_EQ(map.width, 800);
    // Pixels are counted by colour. Looking up a colour that was never drawn yields 0, so a
    // missing kind fails the comparison below.
    std::map<uint32_t, int> seen;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) ++seen[map.argb(x, y)];
    for (const char* kind : {"checkp", "pickup_score", "death", "car", "barrel", "goal"})
        EXPECT_GT(seen[CourseMap::colourOf(kind)], 0) << kind;
    EXPECT_GT(map.argb(map.width / 2, map.height - 2), 0u) << "ground along the bottom";
    EXPECT_TRUE(CourseMap::draw({{"levels/x/level_X_objs.xml", "<objects/>"}}, 800).empty()) << "no outline, no map";
}

TEST_F(CourseSources, MistakesInASourceNameTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::string head = "course D05\nenv desert\nroad desert_sand -600 0\nflat 1500\n";
    const Case cases[] = {
        {"course D05\nenv city\n", ":2: the course settings put D05 in 'desert'"},
        {"course Z99\n", ":1: the course settings list no course 'Z99'"},
        {"flat 100\n", ":1: the source must begin"},
        {"course D05\nflat 100\n", ":2: 'flat' before the road starts"},
        {"jump 100\n", ":5: unknown command 'jump'"},
        {"flat -5\n", ":5: a stretch must be at least 8 long"},
        {"slope 300 200\nseesaw @-150 200\n", ":6: a seesaw stands on level ground"},
        {"boat 500\n", ":5: a boat belongs only on tropical courses"},
        {"gap 200 0 water\n", ":5: only tropical courses have water"},
        {"group palm\n", ":5: 'palm' is not a material group of D05"},
        {"deco house 500 20\n", ":5: decoration must stand between z"},
        {"deco palm 500 200\n", ":5: 'palm' has no look in desert courses"},
        {"checkpoint 5000\n", ":5: no ground at x 5000"},
        {"pickup 500 y=abc\n", ":5: 'abc' is not a number"},
        {"piece planks 0,0 10,0\n", ":5: a piece has 3 to 8 points"},
        {"", "the road has no 'end'"},
    };
    // A case that starts with "course" or "flat 100" is a whole source; the others follow the
    // head. "flat -5" therefore gets the head, and the empty case is the head alone, a road that
    // never ends.
    for (const Case& c : cases) {
        std::string text = std::string(c.text).rfind("course", 0) == 0 || std::string(c.text).rfind("flat 100", 0) == 0
                               ? c.text
                               : head + c.text;
        CourseCompiler compiler(config_);
        CourseData data;
        std::string error;
        EXPECT_FALSE(compiler.compile(text, "t.course", &data, &error)) << c.text;
        // The expected text may stand anywhere in the message, which leaves room for the source's
        // name before the line number.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(CourseSources, BuiltZipsPass) {
    const char* dir = std::getenv("TORVEX_ASSET_DIR");
    // One zip stands for the whole set. The macro has to leave the test here, because dir may be
    // null and is used as a path below.
    if (!dir || !fs::exists(fs::path(dir) / "d05.zip")) TORVEX_REQUIRE_ASSETS("no d05.zip in " << (dir ? dir : "(TORVEX_ASSET_DIR unset)"));
    for (const LevelConfig::Course& course : config_.courses()) {
        fs::path p = fs::path(dir) / CourseFiles::zipName(course.id);
        // Binary mode keeps line-end translation from altering the zip's bytes on Windows.
        std::ifstream f(p, std::ios::binary);
        // The extra parentheses around the first iterator are needed: without them this line would
        // declare a function, not a vector.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string error;
        auto zip = plat::ZipArchive::read(bytes, &error);
        ASSERT_TRUE(zip) << p << ": " << error;
        std::vector<CourseValidator::Entry> entries;
        for (const plat::ZipEntry& e : zip->entries())
            entries.push_back({e.name, std::string(e.bytes.begin(), e.bytes.end())});
        for (const std::string& problem : CourseValidator::check(course, entries)) ADD_FAILURE() << problem;
        // Must be fatal, since front() on an empty vector is undefined.
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().first, CourseFiles::staticsName(course.id));
    }
}

} // namespace
