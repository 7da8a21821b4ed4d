// The run's scene set-up without a window: the loading progress, the ghost model, the car
// obstacles' materials.
#include "../world/WorldFixture.h"

#include <filesystem>

#include "dataDef/GeometryLibrary.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/GhostVehicleRecorder.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"

using namespace course;

class RunSceneTest : public WorldTest {
protected:
    void TearDown() override {
        DynamicGameMeshLibrary::modelSource = nullptr;
        WorldTest::TearDown();
    }
};

TEST_F(RunSceneTest, ProgressIsZeroUntilTheDownloadReportsItsBytes) {
    start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
    LevelFactoryBase& f = *run->game().getLevel()->getFactory();
    EXPECT_EQ(f.bytesTotal(), 0);
    EXPECT_EQ(f.getFactoryProgress(), 0) << "the vehicle is ready, but the size is not known yet";
    while (f.bytesTotal() == 0 && run->frames() < 100) run->frame();
    ASSERT_GT(f.bytesTotal(), 0);
    EXPECT_EQ(f.bytesLoaded(), f.bytesTotal());
    EXPECT_EQ(f.bytesTotal(), static_cast<double>(std::filesystem::file_size(dir_ + "/course.zip")));
    if (!f.bodiesCreated()) {
        // One group: the groups term is whole once it is meshed.
        const double groups = f.materialGroupIndex() >= 1 ? 1 : 0;
        EXPECT_NEAR(f.getFactoryProgress(), (groups + 0 + 1 + 1) / 4 + 0.000001, 1e-12);
    }
    untilCreated();
    EXPECT_GE(f.getFactoryProgress(), 1);
}

TEST_F(RunSceneTest, GhostIsATranslucentModelFarAwayOrACubeWithoutIt) {
    struct Case {
        bool modelPresent;
        double scale;
        size_t triangles;
    } cases[] = {{true, 0.85, 2}, {false, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelPresent);
        resetAll();
        GeometryLibrary::kill();
        DynamicGameMeshLibrary::modelSource = [&](const std::string& name) -> std::optional<std::string> {
            if (name == "GhostBrovik" && c.modelPresent) return "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 10 10 0\nf 1 2 3\nf 2 4 3\n";
            return std::nullopt;
        };
        start(objects(obj("checkp_1", 0, 40)), flat(-1000, 2000));
        // A recorded run for the course, as the built-in table gives one.
        run->game().ghostRecorder().setData(std::make_shared<const std::vector<int>>(std::vector<int>{0, 0, 0, 0}));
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
        run.reset();
    }
}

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
        EXPECT_EQ(whole->material, smashed->material);
    }
    // Two clones share geometry and material; swapping one clone's geometry leaves the other.
    auto a = DynamicGameMeshLibrary::getModel("car_red"), b = DynamicGameMeshLibrary::getModel("car_red");
    EXPECT_EQ(a->geometry, b->geometry);
    EXPECT_EQ(a->material, b->material);
    a->geometry = DynamicGameMeshLibrary::getModelGeometry("car_smashed_red");
    EXPECT_NE(a->geometry, b->geometry);
    EXPECT_EQ(b->geometry, DynamicGameMeshLibrary::getModelGeometry("car_red"));
}
