// The run's scene set-up without a window: the loading progress, the ghost model, the car
// obstacles' materials.
#include "../world/WorldFixture.h"

#include <filesystem>

#include <cmath>

#include "dataDef/GeometryLibrary.h"
#include "dataDef/OBJLoader.h"
#include "game/DynamicGameMeshLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/GhostVehicleRecorder.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"

using namespace course;

// Adds to the world fixture the clearing of the model source, a static hook that would otherwise
// outlive the test which set it.
class RunSceneTest : public WorldTest {
protected:
    // The hook may hold a lambda that refers to a test's local variables, so it is cleared before
    // the base class takes the run down.
    void TearDown() override {
        DynamicGameMeshLibrary::modelSource = nullptr;
        WorldTest::TearDown();
    }
};

// Follows the factory's progress from the first moment, when the size of the course zip is
// unknown, to the finished course.
TEST_F(RunSceneTest, ProgressIsZeroUntilTheDownloadReportsItsBytes) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    LevelFactoryBase& f = *run->game().getLevel()->getFactory();
    EXPECT_EQ(f.bytesTotal(), 0);
    EXPECT_EQ(f.getFactoryProgress(), 0) << "the vehicle is ready, but the size is not known yet";
    while (f.bytesTotal() == 0 && run->frames() < 100) run->frame();
    // The loop above gives up after 100 frames; this assert then ends the test instead of letting
    // the checks below compare zeros.
    ASSERT_GT(f.bytesTotal(), 0);
    EXPECT_EQ(f.bytesLoaded(), f.bytesTotal());
    EXPECT_EQ(f.bytesTotal(), static_cast<double>(std::filesystem::file_size(dir_ + "/course.zip")));
    // Loading may already have gone past this stage in the same frame, and then the formula below
    // does not apply.
    if (!f.bodiesCreated()) {
        // One group: the groups term is whole once it is meshed.
        const double groups = f.materialGroupIndex() >= 1 ? 1 : 0;
        // Four terms of equal weight, with the bodies still at 0, plus a tiny constant: 0.750001
        // once the group is meshed, 0.500001 before.
        EXPECT_NEAR(f.getFactoryProgress(), (groups + 0 + 1 + 1) / 4 + 0.000001, 1e-12);
    }
    untilCreated();
    // Not an exact 1, since the small constant can take the finished value slightly above it.
    EXPECT_GE(f.getFactoryProgress(), 1);
}

TEST_F(RunSceneTest, GhostIsATranslucentModelFarAwayOrACubeWithoutIt) {
    struct Case {
        bool modelPresent;
        double scale;
        // The model text has two faces; the cube has six sides of two triangles, 12 in all.
        size_t triangles;
    } cases[] = {{true, 0.85, 2}, {false, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelPresent);
        resetAll();
        // Without this the second case could find the ghost geometry that the first one stored,
        // and would not fall back to the cube.
        GeometryLibrary::kill();
        // Captures the loop's case by reference, so the hook is valid only during this pass; the
        // next pass replaces it and TearDown clears it.
        DynamicGameMeshLibrary::modelSource = [&](const std::string& name) -> std::optional<std::string> {
            if (name == "GhostBrovik" && c.modelPresent) return "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 10 10 0\nf 1 2 3\nf 2 4 3\n";
            return std::nullopt;
        };
        start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
        // A recorded run for the course, as the built-in table gives one.
        run->game().ghostRecorder().setData(std::make_shared<const std::vector<int>>(std::vector<int>{0, 0, 0, 0}));
        // The recorded run has to be set before this point, since the ghost is expected to exist
        // once the course is created.
        untilCreated();
        auto ghost = run->game().ghost();
        ASSERT_TRUE(ghost);
        EXPECT_EQ(ghost->position.z, -10000) << "out of sight until the replay places it";
        EXPECT_FALSE(ghost->castsShadows);
        ASSERT_TRUE(ghost->material);
        EXPECT_DOUBLE_EQ(ghost->material->alpha, 0.3);
        EXPECT_EQ(ghost->material->color, 0x000000u);
        EXPECT_DOUBLE_EQ(ghost->scale.x, c.scale);
        ASSERT_TRUE(ghost->geometry);
        EXPECT_EQ(ghost->geometry->triangleCount(), c.triangles);
        EXPECT_TRUE(run->game().scene()->root->contains(ghost.get()));
        // Ends the run while the model source it was started with is still in place.
        run.reset();
    }
}

// Checks the paint settings on the whole and the smashed model, and then which parts clones of one
// model share.
TEST_F(RunSceneTest, CarObstaclesTakeTheirPaintWholeAndSmashed) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    untilCreated();
    for (const char* paint : {"red", "blue"}) {
        SCOPED_TRACE(paint);
        auto whole = DynamicGameMeshLibrary::getModel(std::string("car_") + paint);
        auto smashed = DynamicGameMeshLibrary::getModel(std::string("car_smashed_") + paint);
        for (const auto& m : {whole, smashed}) {
            ASSERT_TRUE(m->material);
            EXPECT_EQ(m->material->textureName, std::string("obstacle_car_") + paint);
            EXPECT_DOUBLE_EQ(m->material->ambient, 0.7);
            EXPECT_DOUBLE_EQ(m->material->specular, 0.2);
            EXPECT_EQ(m->material->ambientColor, 0x444444u);
            EXPECT_FALSE(m->material->fog);
            EXPECT_FALSE(m->material->receivesShadows);
        }
        // The same material object, not just equal values, so going from whole to smashed needs no
        // change of material.
        EXPECT_EQ(whole->material, smashed->material);
    }
    // Two clones share geometry and material; swapping one clone's geometry leaves the other.
    auto a = DynamicGameMeshLibrary::getModel("car_red"), b = DynamicGameMeshLibrary::getModel("car_red");
    EXPECT_EQ(a->geometry, b->geometry);
    EXPECT_EQ(a->material, b->material);
    // Swaps the geometry as a smashed car would need it. The assignment changes one clone's
    // pointer and leaves the shared geometry untouched, so the other clone still shows the whole
    // car.
    a->geometry = DynamicGameMeshLibrary::getModelGeometry("car_smashed_red");
    EXPECT_NE(a->geometry, b->geometry);
    EXPECT_EQ(b->geometry, DynamicGameMeshLibrary::getModelGeometry("car_red"));
}

namespace {
// The smallest text that gives a mesh: three vertices and one face.
const std::string TRIANGLE = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";
}

// Drives the loader with a clock that moves only by hand, which makes the delay of a stored id
// exact to the millisecond.
TEST(OBJLoaderTest, AStoredIdIsAnsweredOnceTenMillisecondsLaterWithoutParsing) {
    // The library is static, so geometry left by an earlier test under the same id would change
    // which path is taken.
    GeometryLibrary::kill();
    plat::ManualClock clock;
    plat::Scheduler scheduler(clock);
    // Collects what a loader reports, in order, so that the number of reports can be checked as
    // well as their content.
    struct Heard {
        std::vector<plat::scene::GeometryPtr> assets;
        std::vector<std::string> failures;
    };
    // The handlers keep a reference to the Heard object, so it must still exist whenever the
    // scheduler is dispatched with that loader alive.
    auto listen = [](OBJLoader& l, Heard& h) {
        l.assetComplete.connect([&h](const plat::scene::GeometryPtr& g) { h.assets.push_back(g); });
        l.failed.connect([&h](const std::string& why) { h.failures.push_back(why); });
    };

    // The first use of an id parses, on a later turn, and stores the geometry.
    OBJLoader first("rock", scheduler);
    Heard a;
    listen(first, a);
    first.parseData(TRIANGLE);
    EXPECT_TRUE(a.assets.empty()) << "nothing inside the call";
    // The clock has not moved, so the parse is due without a delay and just waits for the next
    // dispatch.
    scheduler.dispatch();
    ASSERT_EQ(a.assets.size(), 1u);
    EXPECT_EQ(a.assets[0]->triangleCount(), 1u);
    EXPECT_EQ(GeometryLibrary::getGeom("rock"), a.assets[0]);

    // A later loader of the id parses nothing (its text would not parse) and reports exactly
    // once, with the stored geometry, 10 ms later.
    OBJLoader second("rock", scheduler);
    Heard b;
    listen(second, b);
    second.parseData("not an obj text");
    // Nine milliseconds must bring nothing; the one added below makes ten and releases the report.
    clock.advance(9);
    scheduler.dispatch();
    EXPECT_TRUE(b.assets.empty());
    clock.advance(1);
    scheduler.dispatch();
    // Another 100 ms would bring out a second report if the loader repeated itself.
    clock.advance(100);
    scheduler.dispatch();
    ASSERT_EQ(b.assets.size(), 1u);
    // The pointers are equal: the stored geometry is handed out, not a copy.
    EXPECT_EQ(b.assets[0], a.assets[0]);
    EXPECT_TRUE(b.failures.empty());

    // A text without faces is reported as a failure instead of leaving the caller waiting; a
    // loader destroyed before its turn reports nothing.
    OBJLoader broken("empty", scheduler);
    Heard c;
    listen(broken, c);
    broken.parseData("v 0 0 0\n");
    // Declared outside the block so that it outlives the loader and can be examined after the
    // dispatch.
    Heard d;
    {
        OBJLoader gone("gone", scheduler);
        listen(gone, d);
        gone.parseData(TRIANGLE);
    }
    scheduler.dispatch();
    EXPECT_TRUE(c.assets.empty());
    EXPECT_EQ(c.failures.size(), 1u);
    EXPECT_TRUE(d.assets.empty() && d.failures.empty());
    // The destroyed loader did not store its geometry either, so a later loader of that id would
    // still have to parse.
    EXPECT_FALSE(GeometryLibrary::hasGeom("gone"));
    GeometryLibrary::kill();
}

// Covers the loader's own material, a repeating texture, a custom material and a text without
// faces, with one new loader for each.
TEST(DynamicGameMeshLoaderTest, MakesOneMeshOfTheFirstGeometryInItsOwnOrACustomMaterial) {
    GeometryLibrary::kill();
    plat::ManualClock clock;
    plat::Scheduler scheduler(clock);
    auto custom = std::make_shared<plat::scene::Material>();
    struct Case {
        const char* id;
        std::string text;
        bool repeat;
        plat::scene::MaterialPtr material;
        // False for the text that has a vertex but no face: it must end in exactly one failure and
        // no mesh.
        bool completes;
    } cases[] = {{"barrel", TRIANGLE, false, nullptr, true},
                 {"moving_roller", TRIANGLE, true, nullptr, true},
                 {"board", TRIANGLE, false, custom, true},
                 {"tire", "v 1 2 3\n", false, nullptr, false}};
    // Each case has an id of its own, because finished geometry stays in the library under its id
    // until the library is cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DynamicGameMeshLoader loader(scheduler);
        int completes = 0, failures = 0;
        loader.complete.connect([&] { ++completes; });
        loader.failed.connect([&](const std::string&) { ++failures; });
        // A custom material is handed over before start, so that it is known when the mesh is
        // made.
        if (c.material) loader.setCustomMaterial(c.material);
        loader.start(c.id, c.text, std::string("tex_") + c.id, c.repeat, {});
        EXPECT_EQ(loader.getId(), c.id);
        EXPECT_FALSE(loader.getMesh()) << "made on a later turn";
        scheduler.dispatch();
        // Counting both signals shows that a load ends in one of them, once, and never in both.
        EXPECT_EQ(completes, c.completes ? 1 : 0);
        EXPECT_EQ(failures, c.completes ? 0 : 1);
        if (!c.completes) {
            EXPECT_FALSE(loader.getMesh());
            continue;
        }
        auto mesh = loader.getMesh();
        ASSERT_TRUE(mesh);
        // The mesh uses the library's geometry itself, so meshes of the same id can share it.
        EXPECT_EQ(mesh->geometry, GeometryLibrary::getGeom(c.id));
        if (c.material) {
            // With a custom material the texture name passed to start has no say: the mesh carries
            // that very material object.
            EXPECT_EQ(mesh->material, c.material);
        } else {
            EXPECT_EQ(mesh->material->textureName, std::string("tex_") + c.id);
            EXPECT_EQ(mesh->material->repeat, c.repeat);
            EXPECT_DOUBLE_EQ(mesh->material->ambient, 0.6);
            EXPECT_DOUBLE_EQ(mesh->material->specular, 0.2);
            EXPECT_EQ(mesh->material->ambientColor, 0x444444u);
        }
    }
    GeometryLibrary::kill();
}

// Loads the obstacle models once as part of course creation and once more by a direct init, and
// counts them both times.
TEST_F(RunSceneTest, ObstacleModelsLoadOnTheRunsTimersUntilTheirEnvironmentsCount) {
    struct Case {
        const char* environment;
        // The number of models the environment needs: nine for desert, eleven for the other three.
        int loads;
    } cases[] = {{"desert", 9}, {"arctic", 11}, {"tropical", 11}, {"city", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        resetAll();
        // Answers any name with the same triangle, so that no load can fail for want of a model.
        DynamicGameMeshLibrary::modelSource = [](const std::string&) -> std::optional<std::string> { return TRIANGLE; };
        start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000), "", 3000, "T01", c.environment);
        untilCreated();
        EXPECT_EQ(DynamicGameMeshLibrary::readyCount(), c.loads);
        // Started again: every load reports on a later turn of the run's timers.
        GeometryLibrary::kill();
        // The library was emptied just above, so the loads have to parse again instead of being
        // answered from stored geometry. The init starts them on this run's timers and sets the
        // ready count back to 0.
        DynamicGameMeshLibrary::init(&run->game());
        EXPECT_EQ(DynamicGameMeshLibrary::maxReadyCount(), c.loads);
        EXPECT_EQ(DynamicGameMeshLibrary::readyCount(), 0);
        EXPECT_FALSE(DynamicGameMeshLibrary::isReady());
        // A single frame is enough for all of the loads to report.
        run->frame();
        EXPECT_EQ(DynamicGameMeshLibrary::readyCount(), c.loads);
        EXPECT_TRUE(DynamicGameMeshLibrary::isReady());
        EXPECT_TRUE(DynamicGameMeshLibrary::getModel("barrel")->geometry);
        // Both names lead to one geometry object.
        EXPECT_EQ(DynamicGameMeshLibrary::getModelGeometry("roller"), DynamicGameMeshLibrary::getModelGeometry("moving_roller"));
        run.reset();
    }
}

// Checks the generated sphere by its counts, the distance of its vertices from the origin and the
// winding of its triangles.
TEST_F(RunSceneTest, TheScorePickupModelIsASphereOfRadiusSixMadeOnTheFirstRequest) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    untilCreated();
    auto a = DynamicGameMeshLibrary::getModel("pickup_score"), b = DynamicGameMeshLibrary::getModel("pickup_score");
    ASSERT_TRUE(a->geometry);
    EXPECT_EQ(a->geometry, b->geometry);
    EXPECT_EQ(a->material->color, 0x88FFCCu);
    const auto& g = *a->geometry;
    // 7 segments around, 6 from pole to pole: 8 x 7 vertices, two triangles a cell but one
    // in each cell at a pole.
    EXPECT_EQ(g.vertexCount(), 56u);
    // 7 x 6 cells would give 84 triangles; the 7 cells at each of the two poles lose one, which
    // leaves 70.
    EXPECT_EQ(g.triangleCount(), 70u);
    // The positions are a flat array of x, y and z, so vertex v starts at 3 * v. The sphere is
    // centred on the origin, and a vertex's distance from there is its radius.
    for (size_t v = 0; v < g.vertexCount(); ++v)
        EXPECT_NEAR(std::hypot(g.positions[3 * v], g.positions[3 * v + 1], g.positions[3 * v + 2]), 6, 1e-5);
    // Every triangle faces outwards.
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        // The three corners of triangle t, looked up through the index array.
        float p[3][3];
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d) p[k][d] = g.positions[3 * g.indices[3 * t + k] + d];
        const float e1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const float e2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        // The cross product of two edges from the first corner is the triangle's normal; its
        // direction follows from the order of the corners.
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // The sum of the corners is three times the centre of the triangle. The factor does not
        // matter, since only the sign of the product below is used.
        const float c[3] = {p[0][0] + p[1][0] + p[2][0], p[0][1] + p[1][1] + p[2][1], p[0][2] + p[1][2] + p[2][2]};
        // Positive when the normal points away from the origin. Corners (6,0,0), (0,6,0) and
        // (0,0,6) give the normal (36,36,36) and the sum (6,6,6), so 648; swapping two corners
        // gives -648. A triangle without area gives 0 and fails too.
        EXPECT_GT(n[0] * c[0] + n[1] * c[1] + n[2] * c[2], 0) << t;
    }
}
