/*
 * Builds courses from object-list entries and checks what the level makes of them: the kind
 * picked, the entries left out, and each body's density, mass and mesh. The tests join entry()
 * strings, pass them to build() and read the result through level(), with no key input. Objects
 * may only be read once the game reports itself created, so tests that expect a good course assert
 * that first. Tests that go through several courses drop each run before building the next.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/level/objects/Barrel.h"
#include "game/level/objects/BoatObstacle.h"
#include "game/level/objects/Board.h"
#include "game/level/objects/BreakableWall.h"
#include "game/level/objects/CarObstacle.h"
#include "game/level/objects/Container.h"
#include "game/level/objects/DeathSurface.h"
#include "game/level/objects/HangingBoard.h"
#include "game/level/objects/MovingRoller.h"
#include "game/level/objects/Roller.h"
#include "game/level/objects/SnowGroomerObstacle.h"
#include "game/level/objects/TelephoneBoothObstacle.h"
#include "game/level/objects/TippingBoard.h"
#include "game/level/objects/TireObstacle.h"

using plat::scene::Vec3;

class ObjectListTest : public ObjectsTest {
protected:
    // A course of one entry, built without driving.
    void build(const std::string& body, const std::string& environment = "desert") {
        // The empty input text leaves the vehicle undriven. The wait ends on a created game, a
        // broken one or 2000 frames, so a bad course cannot hang the test; callers must check
        // which of these happened.
        start(withStart(body), FLAT, "", 3000, "T01", environment);
        while (!run->game().isCreated() && !run->game().isBroken() && run->frames() < 2000) run->frame();
    }
    size_t objectCount() { return level().objects().size(); }
};

// The prefix needs no underscore after it: "carriage" counts as a car. A name such as
// "tipping_board_1" starts with "tipping", so its later "board" must not turn it into a plain
// board.
TEST_F(ObjectListTest, NamesChooseTheirKindByPrefix) {
    struct Case {
        const char* name;
        std::function<bool(LevelObject*)> isKind;
    };
    // The null pointer only carries the type T into the lambda and is never dereferenced.
    // dynamic_cast also accepts classes derived from T, so a match means "T or a subclass".
    auto is = []<class T>(T*) { return [](LevelObject* o) { return dynamic_cast<T*>(o) != nullptr; }; };
    const Case cases[] = {
        {"car_7", is((CarObstacle*)nullptr)},
        {"carriage", is((CarObstacle*)nullptr)},
        {"barrel_3", is((Barrel*)nullptr)},
        {"tire_1", is((TireObstacle*)nullptr)},
        {"board_1", is((Board*)nullptr)},
        {"container_1", is((Container*)nullptr)},
        {"tipping_board_1", is((TippingBoard*)nullptr)},
        {"roller_1", is((Roller*)nullptr)},
        {"moving_roller_1", is((MovingRoller*)nullptr)},
        {"breakable_wall_1", is((BreakableWall*)nullptr)},
        {"hanging_board_1", is((HangingBoard*)nullptr)},
        {"death_1", is((DeathSurface*)nullptr)},
    };
    std::string body;
    // Twelve entries 200 units apart stand from x = 3000 to x = 5200, far from the vehicle's start
    // and clear of each other.
    for (size_t i = 0; i < std::size(cases); ++i)
        body += entry(cases[i].name, {3000.0 + 200 * static_cast<double>(i), 100, 0}, {}, {40, 20, 20});
    build(body);
    ASSERT_TRUE(run->game().isCreated()) << run->brokenReason();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* found = nullptr;
        for (auto& o : level().objects())
            if (o->nameID() == c.name) found = o.get();
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(c.isKind(found));
    }
}

// An entry of the wrong environment is dropped quietly: the course must still be created, just
// without the object. The car row shows a kind that is made outside the desert too.
TEST_F(ObjectListTest, KindsOfAnotherEnvironmentAreSkipped) {
    struct Case {
        const char* name;
        const char* environment;
        bool made;
    };
    const Case cases[] = {
        {"boat_1", "desert", false},        {"boat_1", "tropical", true},
        {"telephonebooth_1", "arctic", false}, {"telephonebooth_1", "city", true},
        {"snowgroomer_1", "city", false},   {"snowgroomer_1", "arctic", true},
        {"car_1", "tropical", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + c.environment);
        build(entry(c.name, {3000, 20, 0}, {}, {1, 1, 1}), c.environment);
        ASSERT_TRUE(run->game().isCreated()) << run->brokenReason();
        EXPECT_EQ(level().getLevelObjectByType(c.name).size(), c.made ? 1u : 0u);
        run.reset();
    }
}

// Unknown names and zero or negative sizes cost only the entry itself, while a size that is not a
// number breaks the whole course.
TEST_F(ObjectListTest, BadEntriesAreSkippedOrBreakTheCourse) {
    struct Case {
        const char* what;
        std::string entry;
        bool broken;
    };
    const Case cases[] = {
        {"a label", entry("label_1", {300, 20, 0}, {}, {10, 10, 10}), false},
        {"a kind later in the name", entry("xbarrel_1", {300, 20, 0}, {}, {10, 10, 10}), false},
        {"a board without length", entry("board_1", {300, 20, 0}, {}, {0, 4, 10}), false},
        {"a container without height", entry("container_1", {300, 20, 0}, {}, {40, 0, 10}), false},
        {"a roller of negative size", entry("roller_1", {300, 50, 0}, {}, {-40, -40, 10}), false},
        {"a wall without width", entry("breakable_wall_1", {300, 20, 0}, {}, {0, 40, 10}), false},
        {"a death surface without height", entry("death_1", {300, 0, 0}, {}, {40, 0, 10}), false},
        {"a hanging board of negative length", entry("hanging_board_1", {300, 200, 0}, {}, {-100, 8, 10}), false},
        {"a board of size nan", entry("board_1", {300, 20, 0}, {}, {NAN, 4, 10}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.entry);
        EXPECT_EQ(run->game().isBroken(), c.broken) << run->brokenReason();
        // A count of three means the entry added nothing. A broken course is not examined further.
        if (!c.broken) {
            // The vehicle, the checkpoint and the goal.
            EXPECT_EQ(objectCount(), 3u);
            frames(200); // and the run goes on
        }
        run.reset();
    }
}

TEST_F(ObjectListTest, RollerSizesChooseDensityAndLook) {
    struct Case {
        const char* name;
        double diameter;
        float density;
        const char* model; // nullptr: a generated cylinder
    };
    // Moving rollers follow 3 - diameter / 90, held at MIN_DENSITY: 90 gives 2, 180 gives 1, and
    // 300 would give about -0.33, so the minimum applies. Plain rollers keep 0.3 at either size;
    // for them the look changes between 50 and 50.5.
    const Case cases[] = {
        {"moving_roller_a", 90, 2, "moving_roller"},
        {"moving_roller_b", 180, 1, "moving_roller"},
        {"moving_roller_c", 50, 3 - 50.0f / 90, "moving_roller_small"},
        {"moving_roller_d", 300, static_cast<float>(MovingRoller::MIN_DENSITY), "moving_roller"},
        {"roller_a", 50, 0.3f, nullptr},
        {"roller_b", 50.5, 0.3f, "roller"},
    };
    std::string body;
    // Spacing of 500 and a height of 200 leave room for the largest roller, whose radius is 150.
    for (size_t i = 0; i < std::size(cases); ++i)
        body += entry(cases[i].name, {3000.0 + 500 * static_cast<double>(i), 200, 0}, {}, {cases[i].diameter, cases[i].diameter, 60});
    build(body);
    ASSERT_TRUE(run->game().isCreated()) << run->brokenReason();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* o = level().getLevelObjectByType(c.name).front();
        const b2Fixture* f = o->body->GetFixtureList();
        EXPECT_NEAR(f->GetDensity(), c.density, 1e-5);
        EXPECT_GT(o->body->GetMass(), 0);
        // The listed size is a diameter in world units, so 90 becomes a radius of 45 before
        // scaling to physics units.
        EXPECT_NEAR(f->GetShape()->m_radius, c.diameter / 2 * Level::PHYS_SCALE, 1e-5);
        if (c.model) {
            EXPECT_EQ(o->mesh->geometry, DynamicGameMeshLibrary::getModelGeometry(c.model));
        } else {
            // A generated cylinder has no library entry to compare with, so it is recognised by
            // differing from the roller model and having triangles.
            EXPECT_NE(o->mesh->geometry, DynamicGameMeshLibrary::getModelGeometry("roller"));
            EXPECT_GT(o->mesh->geometry->triangleCount(), 0u);
        }
    }
}

TEST_F(ObjectListTest, ContainerShowsOneModelWhateverItsSize) {
    build(entry("container_1", {3000, 50, 0}, {}, {40, 20, 20}) + entry("container_2", {3500, 50, 0}, {}, {120, 60, 20}));
    ASSERT_TRUE(run->game().isCreated()) << run->brokenReason();
    auto* a = find<Container>("container_1");
    auto* b = find<Container>("container_2");
    EXPECT_EQ(a->mesh->geometry, b->mesh->geometry);
    EXPECT_EQ(a->mesh->scale, b->mesh->scale);
    // The listed size still reaches the body: the larger container is heavier although both look
    // the same.
    EXPECT_LT(a->body->GetMass(), b->body->GetMass());
}
