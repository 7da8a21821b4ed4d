/*
 * Follows course data from raw text to a playable world. The first tests call the parsers
 * directly: zip entry names, ground outlines and their polygons, coordinate triples and object
 * names. The fixture tests then build whole courses in a headless run and look at the objects,
 * bodies and meshes that come out. The last one plays a stored run on the same course from its zip
 * and from loose files and compares the reports.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gmock/gmock.h>

#include "Config.h"
#include "RequireAssets.h"
#include "CourseSettings.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "game/level/Level.h"
#include "game/level/creation/CourseZipClassifier.h"
#include "game/level/creation/GroundOutline.h"
#include "game/level/creation/LevelFactory.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/objects/Goal.h"
#include "platform/scene/Scene.h"
#include "platform/zip/ZipArchive.h"
#include "WorldFixture.h"

using course::flat;
using course::obj;
using course::objects;

TEST(CourseZipEntries, AreClassifiedByTheEndOfTheirName) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    // A group's id is the text between the first "_gfx_" and ".obj", which is why a second "_gfx_"
    // stays part of the name. An empty group name gives no id, and neither does a known ending
    // with something after it.
    const Case cases[] = {
        {"d05/level_D05_statics.obj", "statics"},
        {"d05/level_D05_objs.xml", "objects"},
        {"d05/level_D05_gfx_desert_sand.obj", "desert_sand"},
        {"level_D05_gfx_a_gfx_b.obj", "a_gfx_b"},
        {"d05/", std::nullopt},
        {"d05/readme.txt", std::nullopt},
        {"d05/level_D05_objs.xml.bak", std::nullopt},
        {"d05/other.obj", std::nullopt},
        {"d05/level_D05_gfx_.obj", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CourseZipClassifier::idFor(c.name), c.id) << c.name;
}

TEST(GroundOutlineFile, EachRunOfVertexLinesIsOnePiece) {
    struct Case {
        const char* name;
        std::string text;
        size_t pieces;
        bool openTail;
    };
    // A piece is a run of vertex lines closed by the next line of another kind. A run that the end
    // of the text cuts off is not counted as a piece but reported through the open flag, so the
    // second row gives 1 piece and not 2. Lines such as "vn" are not vertex lines.
    const Case cases[] = {
        {"two runs closed by faces", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nv 5 0 0\nv 6 0 0\nv 6 1 0\nf 4 5 6\n", 2, false},
        {"last run still open", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\nv 5 0 0\nv 6 0 0\nv 6 1 0", 1, true},
        {"other lines between", "# made by hand\nv 0 0 0\nv 1 0 0\nv 1 1 0\ng x\n\nvn 0 0 1\n", 1, false},
        {"windows line ends", "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nf 1 2 3\r\n", 1, false},
        {"nothing", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GroundOutline::Piece> pieces;
        std::string error;
        bool open = false;
        // An open tail and an empty text are both successes; callers have to look at the flag and
        // the piece count.
        ASSERT_TRUE(GroundOutline::parse(c.text, &pieces, &error, &open)) << error;
        EXPECT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(open, c.openTail);
    }
}

TEST(GroundOutlineFile, UnreadableVertexLinesNameTheirLine) {
    const std::string texts[] = {"v 0 0 0\nv  1 0 0\n", "v 0 0 0\nv 1\n", "v 0 0 0\nv 1 y 0\n", "v 0 0 0\nv nan 1 0\n"};
    for (const std::string& t : texts) {
        std::vector<GroundOutline::Piece> pieces;
        std::string error;
        EXPECT_FALSE(GroundOutline::parse(t, &pieces, &error)) << t;
        EXPECT_THAT(error, ::testing::HasSubstr("line 2")) << t;
    }
}

// Level units become physics units by dividing by 10 and turning y over, so the square's centre
// (10, 10) becomes (1, -1). The points are stored relative to that centre, hence the corners at
// plus and minus 1.
TEST(GroundOutlineFile, SquareAroundTenTenSitsAtOneMinusOne) {
    std::vector<GroundOutline::Piece> pieces;
    std::string error;
    ASSERT_TRUE(GroundOutline::parse("v 0 0 0\nv 20 0 0\nv 20 20 0\nv 0 20 0\nf 1 2 3 4\n", &pieces, &error));
    ASSERT_EQ(pieces.size(), 1u);
    GroundOutline::Polygon p;
    ASSERT_TRUE(GroundOutline::makePolygon(pieces[0], &p, &error)) << error;
    EXPECT_FLOAT_EQ(p.centre.x, 1);
    EXPECT_FLOAT_EQ(p.centre.y, -1);
    ASSERT_EQ(p.points.size(), 4u);
    // atan2 never goes below -pi, so -10 lets the first corner pass. Growing angles mean the
    // corners run counter-clockwise, starting from (-1, -1).
    double last = -10;
    for (const b2Vec2& v : p.points) {
        EXPECT_NEAR(std::fabs(v.x), 1, 1e-6);
        EXPECT_NEAR(std::fabs(v.y), 1, 1e-6);
        const double a = std::atan2(v.y, v.x);
        EXPECT_GT(a, last);
        last = a;
    }
}

// Each bad shape must be refused with its own reason and with the line where the piece begins, so
// that a course author can find it.
TEST(GroundOutlineFile, PiecesThePhysicsCannotTakeAreRefused) {
    struct Case {
        const char* name;
        std::vector<b2Vec2> points;
        const char* why;
    };
    // Points evenly spread on the unit circle: always convex, so only their number can be the
    // reason for a refusal.
    auto ring = [](int n) {
        std::vector<b2Vec2> v;
        for (int i = 0; i < n; ++i) v.push_back(b2Vec2(std::cos(i * 6.2831853f / n), std::sin(i * 6.2831853f / n)));
        return v;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "2 points"},
        {"nine points", ring(9), "9 points"},
        {"a dent", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, "not convex"},
        {"the same point twice", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, "same place"},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, "no area"},
        {"infinite", {{0, 0}, {inf, 0}, {1, 1}}, "finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundOutline::Piece piece;
        piece.points = c.points;
        // The points here come from no text, so the line number to be named in the error is set by
        // hand.
        piece.firstLine = 7;
        GroundOutline::Polygon p;
        std::string error;
        EXPECT_FALSE(GroundOutline::makePolygon(piece, &p, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.why));
        EXPECT_THAT(error, ::testing::HasSubstr("line 7"));
    }
    // The counterpart to the nine-point row: eight points is the largest count accepted, which is
    // also Box2D's usual limit for a polygon.
    GroundOutline::Piece eight;
    eight.points = ring(8);
    GroundOutline::Polygon p;
    std::string error;
    EXPECT_TRUE(GroundOutline::makePolygon(eight, &p, &error)) << error;
}

TEST(ObjectList, NumbersAndNames) {
    struct Triple {
        const char* text;
        bool ok;
        plat::scene::Vec3 v;
    };
    // Blanks around a number and exponents are accepted. Exactly three finite numbers are
    // required, so a missing, empty or extra field fails.
    const Triple triples[] = {{"10,20,30", true, {10, 20, 30}}, {" -1.5, 2e2 ,0 ", true, {-1.5, 200, 0}}, {"1,2", false, {}},
                              {"1,2,3,4", false, {}},           {"1,,3", false, {}},                      {"a,b,c", false, {}},
                              {"1,2,inf", false, {}},           {"", false, {}}};
    for (const Triple& t : triples) {
        plat::scene::Vec3 v;
        EXPECT_EQ(LevelFactory::parseTriple(t.text, &v), t.ok) << t.text;
        // The output is compared only after success; the test promises nothing about it after a
        // refusal.
        if (t.ok) {
            EXPECT_EQ(v, t.v) << t.text;
        }
    }
    struct Name {
        const char* name;
        const char* prefix; // empty: makes nothing
    };
    // The prefix has to stand at the very start and in the same case: "xbarrel" and "Goal_1" make
    // nothing. What follows it is free, as "car_anything" shows, and "moving_roller_1" must not be
    // taken for a "roller".
    const Name names[] = {{"barrel_3", "barrel"},        {"xbarrel", ""},          {"car_anything", "car"},
                          {"checkp_2", "checkp"},        {"pickup_score_1", "pickup_score"},
                          {"portal_1", "portal"},        {"tipping_board_1", "tipping_board"},
                          {"tire_1", "tire"},            {"label_1", ""},          {"Goal_1", ""},
                          {"moving_roller_1", "moving_roller"}, {"roller_1", "roller"}, {"level_complete_1", "level_complete"}};
    for (const Name& n : names) {
        std::string prefix;
        const bool made = LevelFactory::makerFor(n.name, &prefix) != nullptr;
        EXPECT_EQ(made, *n.prefix != 0) << n.name;
        if (made) {
            EXPECT_EQ(prefix, n.prefix) << n.name;
        }
    }
}

class CourseBuildTest : public WorldTest {};

TEST_F(CourseBuildTest, ObjectsGroundAndGroupsAreBuiltAsTheCourseSays) {
    CourseZip zip;
    zip.addFolder("t01/");
    zip.add("t01/readme.txt", "skipped");
    // Groups stored in the other order than the course settings list them.
    zip.add("t01/level_T01_gfx_b.obj", course::GROUP_MESH);
    zip.add("t01/level_T01_gfx_a.obj", course::GROUP_MESH);
    zip.add("t01/level_T01_objs.xml",
            objects(obj("checkp_1", 10, 20, 30) + obj("finishsign_1", 900, 50, 0, 10, 100) + obj("goal_1", 900, 0, 5) +
                    obj("level_complete_1", 950, 0) + obj("label_1", 0, 0)));
    zip.add("t01/level_T01_statics.obj", flat(-1000, 2000));
    // The settings list the groups as a, b while the zip stores b first; the scene below has to
    // follow the settings.
    startZip(zip, "", 100, "T01", "desert", {"a", "b"});
    untilCreated();
    Level& level = *run->game().getLevel();

    std::vector<std::string> names;
    for (auto& o : level.objects()) names.push_back(o->nameID());
    // The list starts with an object named "none", so the course's own objects begin at index 1,
    // in list order. The finish sign and the label are missing here: the sign becomes only a mesh,
    // the label nothing.
    EXPECT_THAT(names, ::testing::ElementsAre("none", "checkp_1", "goal_1", "level_complete_1"));
    // The z of the list changes sign in the level, here 30 to -30, while x and y are kept.
    EXPECT_EQ(level.objects()[1]->pos, (plat::scene::Vec3{10, 20, -30}));
    auto* goal = dynamic_cast<Goal*>(level.objects()[2].get());
    ASSERT_NE(goal, nullptr);
    // The goal has neither a body nor a mesh, so code that walks the level's objects must allow
    // both to be null.
    EXPECT_EQ(goal->body, nullptr);
    EXPECT_EQ(goal->mesh, nullptr);
    EXPECT_EQ(goal->pos, (plat::scene::Vec3{900, 0, -5}));
    EXPECT_EQ(level.getFactory()->groundPieces(), 3u);

    std::vector<std::string> meshes;
    // Other children of the root are left out, so the check is about the order of these three
    // alone.
    for (auto& n : run->game().scene()->root->children())
        if (n->name == "a" || n->name == "b" || n->name == "finishsign") meshes.push_back(n->name);
    EXPECT_THAT(meshes, ::testing::ElementsAre("a", "b", "finishsign"));
    auto* sign = run->game().scene()->root->findByName("finishsign");
    ASSERT_NE(sign, nullptr);
    // The sign is listed at y 50 but its mesh stands at 0, so unlike the checkpoint's its y is not
    // taken over as it is.
    EXPECT_EQ(sign->position, (plat::scene::Vec3{900, 0, 0}));
    // Progress really passes 1. By the formula in the loose-file test, two groups and a zip give
    // (2 / 1 + 3) / 4 = 1.25.
    EXPECT_GT(level.getFactoryProgress(), 1);
}

TEST_F(CourseBuildTest, DynamicBodiesTakeTheirShapes) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    untilCreated();
    LevelFactoryBase& f = *run->game().getLevel()->getFactory();
    b2Body* b = f.makeDynamicBody({.x = 100, .y = 50, .shape = LevelFactoryBase::shapeNamed("climb_box"), .w = 20, .h = 6.75});
    // Same conversion as for the ground: 100 / 10 = 10, and 50 becomes -5 because physics y points
    // down.
    EXPECT_FLOAT_EQ(b->GetPosition().x, 10);
    EXPECT_FLOAT_EQ(b->GetPosition().y, -5);
    const b2Fixture* fx = b->GetFixtureList();
    EXPECT_FLOAT_EQ(fx->GetRestitution(), 0.2f);
    const auto* poly = static_cast<const b2PolygonShape*>(fx->GetShape());
    ASSERT_EQ(poly->m_count, 4);
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < 4; ++i) corners.push_back({poly->m_vertices[i].x, poly->m_vertices[i].y});
    // For this shape w and h act as half sizes: 20 / 10 = 2 and 6.75 / 10 = 0.675. The wide edge
    // has the positive y, which is the lower side, and the upper edge is only 0.4 to each side.
    // The order is left open because Box2D may reorder the corners when it builds the hull.
    EXPECT_THAT(corners, ::testing::UnorderedElementsAre(std::pair{-0.4f, -0.675f}, std::pair{0.4f, -0.675f}, std::pair{2.0f, 0.675f},
                                                         std::pair{-2.0f, 0.675f}));
    EXPECT_THROW(LevelFactoryBase::shapeNamed("triangle"), std::invalid_argument);
    // A circle takes its radius from w alone, 8 / 10 = 0.8; the odd h of 99 shows that it is
    // ignored.
    b2Body* c = f.makeDynamicBody({.shape = LevelFactoryBase::shapeNamed("circle"), .w = 8, .h = 99});
    EXPECT_FLOAT_EQ(c->GetFixtureList()->GetShape()->m_radius, 0.8f);
}

TEST_F(CourseBuildTest, ACylinderObstacleFallsAndRestsOnTheGround) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    untilCreated();
    Level& level = *run->game().getLevel();
    auto& factory = dynamic_cast<LevelFactory&>(*level.getFactory());
    std::vector<std::shared_ptr<LevelObject>> made;
    // The obstacles are 40 apart and have a radius of 4, so they can fall without touching each
    // other.
    for (int i = 0; i < 8; ++i) made.push_back(factory.makeCylinderObstacle(300 + 40 * i, 60));
    for (auto& o : made) {
        ASSERT_TRUE(o->body && o->mesh);
        EXPECT_EQ(o->body->GetType(), b2_dynamicBody);
        const b2Shape* shape = o->body->GetFixtureList()->GetShape();
        EXPECT_EQ(shape->GetType(), b2Shape::e_circle);
        // 0.4 in physics units is the radius of 4 that the mesh is measured for below.
        EXPECT_FLOAT_EQ(shape->m_radius, 0.4f);
        EXPECT_EQ(o->mesh->material, factory.getDefaultDynamicMaterial());
        EXPECT_GE(o->mesh->position.z, -4);
        EXPECT_LT(o->mesh->position.z, 4);
        // A closed cylinder of radius 4 and length 48 along z: 10 sides of two triangles and
        // two caps of 10.
        const auto& g = *o->mesh->geometry;
        EXPECT_EQ(g.triangleCount(), 40u);
        float rMax = 0, zMin = 0, zMax = 0;
        // positions is a flat array of x, y, z per vertex, so vertex v starts at 3 * v. The radius
        // is measured in x and y because the cylinder lies along z.
        for (size_t v = 0; v < g.vertexCount(); ++v) {
            rMax = std::max(rMax, std::hypot(g.positions[3 * v], g.positions[3 * v + 1]));
            zMin = std::min(zMin, g.positions[3 * v + 2]);
            zMax = std::max(zMax, g.positions[3 * v + 2]);
        }
        EXPECT_NEAR(rMax, 4, 1e-5);
        EXPECT_FLOAT_EQ(zMin, -24);
        EXPECT_FLOAT_EQ(zMax, 24);
        level.addObject(o);
    }
    double depths = 0;
    // Adds up the distances from the first obstacle's depth. The sum is 0 only if all eight share
    // one depth, so a single different one is enough to pass.
    for (auto& o : made) depths += std::abs(o->mesh->position.z - made[0]->mesh->position.z);
    EXPECT_GT(depths, 0) << "each at a depth of its own";
    for (int f = 0; f < 150; ++f) run->frame();
    // Dropped from 60, each lies on the ground at y 0 with its mesh on its body.
    for (auto& o : made) {
        // A cylinder of radius 4 lying on ground at y 0 has its centre at 4; the 0.5 leaves room
        // for the solver's settling.
        EXPECT_NEAR(o->mesh->position.y, 4, 0.5);
        EXPECT_NEAR(o->pos.y, o->mesh->position.y, 1e-9);
    }
    // A reset puts it back where it was made.
    level.resetToCheckPointByOrder(0);
    EXPECT_NEAR(made[0]->mesh->position.x, 300, 1e-4);
    EXPECT_NEAR(made[0]->mesh->position.y, 60, 1e-4);
}

// The loose-file mode reads the course's files from their own paths, without the zip: over a
// folder made from a shipped course zip, the stored run plays exactly as from the zip.
TEST_F(CourseBuildTest, LooseFilesBuildTheSameCourseAsItsZip) {
    const char* assetsEnv = std::getenv("TORVEX_ASSET_DIR");
    const char* sourceEnv = std::getenv("TORVEX_SOURCE_DIR");
    // Without the source variable the stored inputs are looked up from the working directory.
    const std::string assets = assetsEnv ? assetsEnv : "", source = sourceEnv ? sourceEnv : ".";
    if (!std::filesystem::exists(assets + "/d05.zip")) TORVEX_REQUIRE_ASSETS("no built course zips");
    std::string error;
    ASSERT_TRUE(CourseSettings::load(assets + "/level_config.xml", &error)) << error;
    const auto shipped = LevelData::getLevelByID("D05");
    ASSERT_TRUE(shipped);
    // The progress formula below divides by n - 1, so a single group would divide by zero.
    ASSERT_GE(shipped->materialGroups.size(), 2u);

    // The zip's entries as files at their names (levels/ and the course id in lower case), the
    // loose paths of the course settings.
    std::ifstream in(assets + "/d05.zip", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto zip = plat::ZipArchive::read(bytes, &error);
    ASSERT_TRUE(zip) << error;
    const std::string levels = dir_ + "/levels";
    for (const plat::ZipEntry& e : zip->entries()) {
        const std::filesystem::path to = std::filesystem::path(dir_) / e.name;
        // A folder entry is created itself, and a file entry gets its parent folder first, since
        // the zip need not list folders before their files.
        std::filesystem::create_directories(e.directory ? to : to.parent_path());
        if (!e.directory) std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(e.bytes.data()),
                                                                     static_cast<std::streamsize>(e.bytes.size()));
    }
    // Proves that the unpacked names match the paths in the settings before a run depends on them.
    ASSERT_TRUE(std::filesystem::exists(dir_ + "/" + shipped->staticsPath));
    std::ifstream inputs(source + "/tools/runs/D05.inputs");
    const std::string inputText((std::istreambuf_iterator<char>(inputs)), std::istreambuf_iterator<char>());

    struct Mode {
        bool zip;
        std::string mount, folder;
        double stages;
    } modes[] = {{true, "assets/", assets, 4}, {false, "levels/", levels, 3}};
    std::vector<nlohmann::json> reports;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.zip ? "zip" : "loose files");
        // This setting is global and outlives the run, so it has to be chosen before the run is
        // made and is put back after the loop.
        Config::loadLevelZip = m.zip;
        // A copy, so that changing the zip path does not alter the shipped course that both modes
        // start from.
        auto course = std::make_shared<LevelData>(*shipped);
        // Only the mode's own source is there to read from.
        if (!m.zip) course->zipPath = "nowhere/d05.zip";
        LevelData::selectedLevel = course;
        HeadlessRun::Settings s;
        s.mounts.push_back({m.mount, m.folder});
        s.dataDir = dir_ + "/data";
        ASSERT_TRUE(s.inputs.parse(inputText, &error)) << error;
        run = std::make_unique<HeadlessRun>(s);
        untilCreated();
        LevelFactoryBase& f = *run->game().getLevel()->getFactory();
        EXPECT_EQ(f.readsZip(), m.zip);
        // After completion the groups term is n / (n - 1), every other stage is whole, and
        // the zip term only counts when there is a zip.
        const double n = static_cast<double>(shipped->materialGroups.size());
        // With two groups this is (2 + 3) / 4 = 1.25 from the zip and (2 + 2) / 3 = 1.33 from
        // loose files, plus the 0.000001.
        EXPECT_NEAR(f.getFactoryProgress(), (n / (n - 1) + m.stages - 1) / m.stages + 0.000001, 1e-12);
        size_t stored = 0;
        // Adds 1 for an entry that is a file and has a course id; folders and unrelated files are
        // not counted.
        for (const plat::ZipEntry& e : zip->entries()) stored += !e.directory && CourseZipClassifier::idFor(e.name);
        EXPECT_EQ(f.multiLoader().entries().size(), m.zip ? stored : shipped->materialGroups.size() + 2)
            << "the zip's course files, or one load per group and two more";
        EXPECT_FALSE(f.storedText(CourseZipClassifier::STATICS)) << "the built course still holds its texts";
        run->runToEnd();
        reports.push_back(run->report());
        // The finished run is destroyed before the next mode changes the global setting and the
        // selected course.
        run.reset();
    }
    Config::loadLevelZip = true;
    ASSERT_EQ(reports.size(), 2u);
    // Two runs that failed alike would also have equal reports, so the goal and the medal are
    // checked first.
    EXPECT_TRUE(reports[1]["reachedGoal"].get<bool>());
    EXPECT_EQ(reports[1]["medal"], "g");
    for (const char* key : {"ticks", "finalTime", "stopwatch", "bonus", "resets", "events", "chassis"})
        EXPECT_EQ(reports[1][key], reports[0][key]) << key;
}
