// Course files as a hostile modder could write them: every one ends, within a few hundred
// frames, as a course reported broken with a reason that names the object and the value.
#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include <cstdio>

#include "WorldFixture.h"
#include "PeakMemory.h"
#include "TestZip.h"
#include "game/level/creation/CourseLimits.h"
#include "game/level/creation/CourseZipClassifier.h"
#include "platform/zip/ZipArchive.h"
#include "game/level/objects/LevelObject.h"

using namespace course;

namespace {

const std::string FLAT = flat(-1000, 3000);
// A small course that runs: a checkpoint at x 0 and a goal at 1500, both over FLAT. Cases add
// their one bad entry to it, so a missing checkpoint or missing ground cannot be the reason that
// comes back.
const std::string ROAD = obj("checkp_1", 0, 40) + obj("goal_1", 1500, 0);

// Takes the three fields as text, where obj() takes numbers, so a case can write what no number
// would print, such as the pair "1,2" or bytes that are not UTF-8. Nothing is escaped on the way
// into the entry.
std::string rawObj(const std::string& name, const std::string& pos, const std::string& rot, const std::string& size) {
    return "<obj><name>" + name + "</name><pos>" + pos + "</pos><rot>" + rot + "</rot><size>" + size + "</size></obj>\n";
}

// Each call of brokenReason drops the last run and starts a new one, which stays in place
// afterwards, so a test can still look at its hud, events and report.
class HostileCourseTest : public WorldTest {
protected:
    // Runs the course to its end; the reason it is broken ("" when it is not).
    std::string brokenReason(const std::string& objs, const std::string& statics, const std::string& groupMesh = GROUP_MESH) {
        run.reset();
        resetAll();
        CourseZip zip;
        zip.addFolder("t01/");
        zip.add("t01/level_T01_statics.obj", statics);
        zip.add("t01/level_T01_objs.xml", objs);
        zip.add("t01/level_T01_gfx_ground.obj", groupMesh);
        startZip(zip, "0 up on\n", 300, "T01", "desert", {"ground"});
        run->runToEnd();
        // A course that runs leaves here, so the frame bound and the two dumps below are checked
        // for broken courses only.
        if (!run->game().isBroken()) return "";
        EXPECT_LT(run->frames(), 400);
        // The reason is printable text: strict JSON accepts it.
        EXPECT_NO_THROW((void)nlohmann::json(run->hud().brokenMessage).dump());
        EXPECT_NO_THROW((void)run->report().dump());
        return run->hud().brokenMessage;
    }
};

// One number is wrong per run: 21 kinds with three fields of three axes make 189 runs, and the
// other eight numbers of the entry stay fine. The reason has to name the entry, the field, the
// axis and the value.
TEST_F(HostileCourseTest, NumbersOutOfRangeInEachFieldOfEachKind) {
    const char* kinds[] = {"pickup_score", "checkp",    "car",         "boat",          "telephonebooth", "snowgroomer",   "death",
                           "container",    "barrel",    "tire",        "board",         "tipping_board",  "roller",        "moving_roller",
                           "breakable_wall", "hanging_board", "goal", "finishsign", "level_complete", "portal", "label"};
    struct Field {
        const char* name;
        double limit;
        const char* fine; // the other two fields' values
    };
    const Field fields[] = {{"pos", CourseLimits::MAX_COORDINATE, "500,20,0"},
                            {"rot", CourseLimits::MAX_ROTATION, "0,0,10"},
                            {"size", CourseLimits::MAX_SIZE, "40,20,10"}};
    // Just beyond each limit, and absurd values that reach the physics engine as infinity.
    const double absurd[] = {0, 1e30, -1e308, 1e300};
    // Runs on from kind to kind to vary the bad value. A kind uses nine counts, one more than a
    // multiple of four, so pos x gets the value just past the limit for the first kind (n = 0),
    // 1e30 for the second (n = 9), -1e308 for the third and 1e300 for the fourth. The 0 in absurd
    // only fills a slot that is not read.
    int n = 0;
    for (const char* kind : kinds) {
        for (const Field& f : fields) {
            for (int axis = 0; axis < 3; ++axis, ++n) {
                const double bad = n % 4 == 0 ? f.limit * 1.0001 : absurd[n % 4];
                char v[32];
                // The same text goes into the course and is looked for in the reason, so both
                // sides must agree at six significant digits. That is enough to keep the factor
                // 1.0001 visible: a limit of 200000 gives "200020".
                std::snprintf(v, sizeof v, "%.6g", bad);
                std::string triple[3] = {"1", "1", "1"};
                triple[axis] = v;
                const std::string value = triple[0] + "," + triple[1] + "," + triple[2];
                const std::string name = std::string(kind) + "_7";
                const std::string entry = rawObj(name, f.name == std::string("pos") ? value : fields[0].fine,
                                                 f.name == std::string("rot") ? value : fields[1].fine,
                                                 f.name == std::string("size") ? value : fields[2].fine);
                SCOPED_TRACE(entry);
                const std::string reason = brokenReason(objects(ROAD + entry), FLAT);
                EXPECT_THAT(reason, ::testing::HasSubstr("\"" + name + "\""));
                EXPECT_THAT(reason, ::testing::HasSubstr(std::string(f.name) + " " + "xyz"[axis] + " " + v + " is outside"));
            }
        }
    }
}

TEST_F(HostileCourseTest, CountsBeyondWhatACourseMayHold) {
    std::string labels;
    // The <= makes one entry too many. Labels are used because they belong to no kind group, so
    // the limit on all objects answers and not the limit of a group.
    for (size_t i = 0; i <= CourseLimits::MAX_OBJECTS; ++i) labels += obj("label_" + std::to_string(i), 10, 10);
    std::string pieces;
    for (size_t i = 0; i <= CourseLimits::MAX_GROUND_PIECES; ++i) {
        const double x = -1000 + static_cast<double>(i);
        // Tiles one unit wide, side by side. At four corners each, 20001 of them have 80004
        // vertices, well below the 200000 allowed, so the piece count is what trips.
        pieces += piece({{x, -10}, {x + 1, -10}, {x + 1, 0}, {x, 0}});
    }
    std::string longRun;
    for (size_t i = 0; i <= CourseLimits::MAX_GROUND_VERTICES; ++i) longRun += "v 1 2 0\n";
    std::string bigFace = "f";
    // The indices cycle 2, 3, 1 and stay within the first three vertices, so the number of corners
    // is at fault and not an index.
    for (int i = 1; i <= 1000; ++i) bigFace += " " + std::to_string(i % 3 + 1);
    struct Case {
        const char* name;
        std::string objects, statics, mesh, expected;
    } cases[] = {
        {"objects", objects(ROAD + labels), FLAT, GROUP_MESH, "objects, more than the 3000"},
        {"ground pieces", objects(ROAD), pieces, GROUP_MESH, "more than the 20000 pieces"},
        {"ground vertices", objects(ROAD), FLAT + longRun + "f 1 2 3\n", GROUP_MESH, "more than the 200000 vertices"},
        {"face corners", objects(ROAD), FLAT, GROUP_MESH + bigFace + "\n", "face of 1000 corners"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(brokenReason(c.objects, c.statics, c.mesh), ::testing::HasSubstr(c.expected));
    }
}

// Every kind that makes an object counts against the limit of exactly one group.
TEST(CourseLimitsTest, EveryKindHasOneGroup) {
    using O = LevelObject;
    const std::string kinds[] = {O::TYPE_PICKUP_SCORE, O::TYPE_CHECKPOINT, O::TYPE_CAR, O::TYPE_BOAT, O::TYPE_TELEPHONEBOOTH,
                                 O::TYPE_SNOW_GROOMER, O::TYPE_DEATH, O::TYPE_CONTAINER, O::TYPE_BARREL, O::TYPE_TIRE,
                                 O::TYPE_BOARD, O::TYPE_TIPPING_BOARD, O::TYPE_ROLLER, O::TYPE_MOVING_ROLLER,
                                 O::TYPE_BREAKABLE_WALL, O::TYPE_HANGING_BOARD, O::TYPE_GOAL, O::TYPE_FINISH_SIGN,
                                 O::TYPE_LEVEL_COMPLETE_PANEL, O::TYPE_PORTAL};
    size_t listed = 0;
    for (const auto& g : CourseLimits::kindGroups()) listed += g.prefixes.size();
    // The sum and the loop need each other: a kind left out of one group and listed twice in
    // another keeps the sum at 20 and fails below, while a prefix that is not in kinds passes the
    // loop and fails here.
    EXPECT_EQ(listed, std::size(kinds));
    for (const std::string& kind : kinds) {
        int groups = 0;
        for (const auto& g : CourseLimits::kindGroups()) groups += static_cast<int>(std::count(g.prefixes.begin(), g.prefixes.end(), kind));
        EXPECT_EQ(groups, 1) << kind;
    }
}

// A course holding more of a group than one tick can step within its frame is refused whole,
// the reason naming the group and the count; at the limits it runs.
TEST_F(HostileCourseTest, KindsBeyondWhatATickCanStep) {
    const auto& groups = CourseLimits::kindGroups();
    // n entries of a kind, one every 40 units along the course.
    auto many = [](const std::string& kind, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += obj(kind + "_" + std::to_string(i), 100 + 40.0 * static_cast<double>(i), 20, 0, 30, 30);
        return s;
    };
    // The road's checkpoint and goal are markers too.
    auto road = [&](const CourseLimits::KindGroup& g) {
        return std::count(g.prefixes.begin(), g.prefixes.end(), LevelObject::TYPE_CHECKPOINT) ? size_t{2} : size_t{0};
    };
    std::string atTheLimits;
    for (const auto& g : groups) {
        SCOPED_TRACE(g.what);
        // Entries are made from the last prefix of the group, while the reason is expected to open
        // its list with the first, so a group with several prefixes is shown to be counted as one.
        const std::string kind = g.prefixes.back();
        // One more than the limit, less what the road already brings. If the group of the markers
        // allowed 100, n would be 99 and the total 101; the n - 1 entries in atTheLimits then
        // bring it to exactly 100.
        const size_t n = g.max + 1 - road(g);
        atTheLimits += many(kind + "_at", n - 1);
        EXPECT_THAT(brokenReason(objects(ROAD + many(kind, n)), FLAT),
                    ::testing::HasSubstr("holds " + std::to_string(g.max + 1) + " " + g.what + " (" + g.prefixes.front()));
        EXPECT_THAT(run->hud().brokenMessage, ::testing::HasSubstr("more than the " + std::to_string(g.max) + " a course may hold"));
    }
    // 2,000 motorised rollers would take many frames to step each tick.
    EXPECT_THAT(brokenReason(objects(ROAD + many(LevelObject::TYPE_ROLLER, 2000)), FLAT),
                ::testing::HasSubstr("the object list holds 2000 motorised and jointed bodies"));
    EXPECT_EQ(brokenReason(objects(ROAD + atTheLimits), FLAT), "");
}

// The far-off cases put a good FLAT ahead of the bad piece, so the vertex alone breaks the course.
// 2147483648 is one past the largest 32-bit int. 1e39 is past the largest float, about 3.4e38, so
// it turns to infinity if stored in one; its expected text leaves the value out.
TEST_F(HostileCourseTest, GroundThatIsMissingOrFarOff) {
    struct Case {
        const char* name;
        std::string statics, expected;
    } cases[] = {
        {"no vertex at all", "o ground\n", "no piece of ground"},
        {"empty file", "", "no piece of ground"},
        {"only an unclosed run", "v 0 0 0\nv 10 0 0\nv 10 10 0", "no piece of ground"},
        {"vertex at 2^31", FLAT + piece({{0, 0}, {2147483648.0, 0}, {2147483648.0, 10}, {0, 10}}), "vertex x 2.14748e+09 is outside"},
        {"vertex beyond a float", FLAT + piece({{0, 0}, {1e39, 0}, {1e39, 1e39}, {0, 1e39}}), "is outside -200000..200000"},
        {"vertex far below", FLAT + piece({{0, -3e5}, {10, -3e5}, {10, 0}, {0, 0}}), "vertex y -300000 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(brokenReason(objects(ROAD), c.statics), ::testing::HasSubstr(c.expected));
    }
}

// Bytes that cannot be printed are escaped one by one: in "1,\xc3\x28,3" the \xc3 opens a two-byte
// character that \x28, a plain "(", cannot finish, so only \xC3 is written as an escape and the
// bracket stays. Very long text is cut and its full length in bytes added.
TEST_F(HostileCourseTest, ReasonsQuoteFileTextEscapedAndShort) {
    const std::string longName(10000, 'n');
    struct Case {
        const char* name;
        std::string objects, statics, expected;
    } cases[] = {
        {"name with bytes that are not UTF-8", objects(ROAD + rawObj("barrel_\xff\xfe\x01", "1e30,0,0", "0,0,0", "1,1,1")), FLAT,
         "(\"barrel_\\xFF\\xFE\\x01\")"},
        {"very long name", objects(ROAD + rawObj(longName, "1,2", "0,0,0", "1,1,1")), FLAT, "... (10000 bytes)"},
        {"number with bytes that are not UTF-8", objects(ROAD + rawObj("box", "1,\xc3\x28,3", "0,0,0", "1,1,1")), FLAT,
         "unreadable pos \"1,\\xC3(,3\""},
        {"ground line with control bytes", objects(ROAD), FLAT + "v \x1b[31m 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\n",
         "no readable x and y: \"v \\x1B[31m 0 0\""},
        {"malformed ground line of a megabyte", objects(ROAD), FLAT + "v 1 " + std::string(1 << 20, 'x') + "\nf 1\n", "bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reason = brokenReason(c.objects, c.statics);
        EXPECT_THAT(reason, ::testing::HasSubstr(c.expected));
        EXPECT_LT(reason.size(), 300u);
    }
}

TEST_F(HostileCourseTest, NamesThatAreNotUtf8StillRunAndReport) {
    // Such names reach the report's events; the run goes on as any other.
    EXPECT_EQ(brokenReason(objects(ROAD + obj("pickup_score_\xff", 100, 20) + obj("label_\xc0\xaf", 0, 0)), FLAT), "");
    bool named = false;
    for (const auto& e : run->events()) named = named || e.object == "pickup_score_\xff";
    EXPECT_TRUE(named);
    // The replace handler puts U+FFFD where a byte is not UTF-8. The plain dump() would throw on
    // the pickup's name.
    EXPECT_NO_THROW((void)run->report().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

namespace {

// A small course zip whose entries inflate far beyond what their kind may hold: reported
// broken by the entry's stated size, before it is inflated; entries the course does not use
// (a file of no kind, the mesh of another material group) are never inflated at all.
TEST_F(HostileCourseTest, EntriesThatInflateBeyondTheirKindBreakTheCourseWithoutTakingTheMemory) {
    // 200 << 20 is 209715200 bytes, which is why the reasons are expected to give a size that
    // starts with 209.
    const std::string padding(200u << 20, ' '); // 200 MB that deflate to a few hundred KB
    struct Case {
        const char* name;
        std::string objects, statics, expected;
    } cases[] = {
        {"object list", objects(ROAD) + padding, FLAT, "level_T01_objs.xml\" is too large (209"},
        {"ground outline", objects(ROAD), FLAT + padding, "level_T01_statics.obj\" is too large (209"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built outside the measured call, so that the growth is the reader's alone.
        const std::string bytes = TestZip::make({{"t01/level_T01_statics.obj", c.statics},
                                                 {"t01/level_T01_objs.xml", c.objects},
                                                 {"t01/level_T01_gfx_ground.obj", GROUP_MESH}});
        // Keeps the packed archive under 1 MB, so only the sizes stated for the entries can give
        // them away.
        ASSERT_LT(bytes.size(), 1u << 20);
        EXPECT_THAT(brokenReason(c.objects, c.statics), ::testing::HasSubstr(c.expected));
        // The reader's peak, in a process of its own.
        const long kb = PeakMemory::growthKb([&] {
            std::string error;
            (void)plat::ZipArchive::read(bytes.data(), bytes.size(), &error, CourseZipClassifier::zipLimits());
        });
        RecordProperty(std::string("peak_growth_kb_") + (c.name[0] == 'o' ? "objects" : "ground"), std::to_string(kb));
        std::printf("reading a course zip with a 200 MB %s: peak memory grew by %ld KB\n", c.name, kb);
        EXPECT_GE(kb, 0);
        EXPECT_LT(kb, 16 * 1024);
    }

    // Not asked for, not inflated: the course runs.
    run.reset();
    resetAll();
    CourseZip zip;
    zip.add("t01/level_T01_statics.obj", FLAT);
    zip.add("t01/level_T01_objs.xml", objects(ROAD));
    zip.add("t01/level_T01_gfx_ground.obj", GROUP_MESH);
    zip.add("t01/notes.bin", padding);
    zip.add("t01/level_T01_gfx_unused.obj", padding);
    startZip(zip, "0 up on\n", 100, "T01", "desert", {"ground"});
    untilCreated();
    EXPECT_FALSE(run->game().isBroken()) << run->brokenReason();
}

} // namespace

namespace {

// The course's files read loose from their own paths have the same caps as a zip's entries.
TEST_F(HostileCourseTest, LooseCourseFilesBeyondTheirKindBreakTheCourse) {
    const std::string folder = dir_ + "/levels/t01";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::string objects, statics, expected; // "" expected: the course builds
    } cases[] = {
        {"within the caps", objects(ROAD), FLAT, ""},
        {"object list", objects(ROAD) + std::string((4u << 20) + 1, ' '), FLAT, "level_T01_objs.xml is larger than 4 MB"},
        {"ground outline", objects(ROAD), FLAT + std::string(16u << 20, ' '), "level_T01_statics.obj is larger than 16 MB"},
    };
    // The object list's padding is 4 MB and one byte by itself. The ground's is exactly 16 MB, and
    // FLAT in front of it takes the file past the cap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        CourseZip unused;
        // Only gives prepareZip a zip to work with. It holds no object list and no group mesh, so
        // a course that builds cannot have come from it.
        unused.add("t01/level_T01_statics.obj", FLAT);
        HeadlessRun::Settings s = prepareZip(unused, 100, "T01", "desert", {"ground"});
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before the run starts. Binary mode keeps the size exact.
        std::ofstream(folder + "/level_T01_statics.obj", std::ios::binary) << c.statics;
        std::ofstream(folder + "/level_T01_objs.xml", std::ios::binary) << c.objects;
        std::ofstream(folder + "/level_T01_gfx_ground.obj", std::ios::binary) << GROUP_MESH;
        auto course = std::make_shared<LevelData>(*LevelData::selectedLevel);
        course->staticsPath = "levels/t01/level_T01_statics.obj";
        course->objectsPath = "levels/t01/level_T01_objs.xml";
        course->materialGroups = {"levels/t01/level_T01_gfx_ground.obj"};
        LevelData::selectedLevel = course;
        // Maps the prefix of the three paths to the test's own directory, so
        // "levels/t01/level_T01_objs.xml" opens the file written above.
        s.mounts.push_back({"levels/", dir_ + "/levels"});
        Config::loadLevelZip = false;
        startWith(s, "0 up on\n");
        run->runToEnd();
        if (*c.expected.c_str()) {
            ASSERT_TRUE(run->game().isBroken());
            EXPECT_THAT(run->brokenReason(), ::testing::HasSubstr(c.expected));
        } else {
            EXPECT_FALSE(run->game().isBroken()) << run->brokenReason();
        }
        Config::loadLevelZip = true;
    }
}

} // namespace
