// The course checker rejects data the game would choke on or play wrongly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "CourseFiles.h"
#include "CourseValidator.h"

namespace {

// A small course that passes: flat ground from -600 to 3000, four checkpoints, a goal.
struct Fixture {
    // Each test case changes a copy of its own, so the members are public and entries() reads them
    // at the time of the call.
    LevelConfig::Course course{"T01", "desert", {"desert_sand", "boxes"}};
    std::vector<GroundPiece> pieces;
    std::vector<CourseObject> objects;
    // Two face forms are covered, bare vertex numbers and vertex/texture/normal triples. The map
    // sorts by name, so boxes is written before desert_sand whatever order the course lists.
    std::map<std::string, std::string> meshes{
        {"desert_sand", "o g\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
        {"boxes", "o b\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1 2/2/1 3/3/1\n"}};
    // When not empty, this replaces the outline text made from pieces, so a case can supply broken
    // text directly, such as a last piece that is never closed.
    std::string staticsOverride;

    Fixture() {
        // Six pieces, starting at -600, 0, 600 and so on up to 2400, each 600 long with its top at
        // y 0. The corners run counter-clockwise, and neighbours share an edge so the ground has
        // no gap.
        for (double x = -600; x < 3000; x += 600) {
            GroundPiece p;
            p.points = {{x, -600}, {x + 600, -600}, {x + 600, 0}, {x, 0}};
            pieces.push_back(p);
        }
        // The checkpoint at 300 is the start of the course. It must stay first in the list,
        // because the case with three checkpoints removes the front element.
        for (double x : {300, 1000, 1800, 2500}) objects.push_back({"checkp_" + std::to_string(int(x)), {x, 40, 0}, {}, {}});
        objects.push_back({"pickup_score_1", {800, 35, 0}, {}, {}});
        objects.push_back({"barrel_1", {1200, 13.7, 0}, {}, {16, 27, 16}});
        // The goal must stay last, because the case without a goal removes the back element.
        objects.push_back({"goal_1", {2800, 40, 0}, {}, {}});
    }

    std::vector<CourseValidator::Entry> entries() const {
        std::vector<CourseValidator::Entry> e;
        e.push_back({CourseFiles::staticsName("T01"),
                     staticsOverride.empty() ? CourseFiles::staticsText(pieces) : staticsOverride});
        for (const auto& [g, text] : meshes) e.push_back({CourseFiles::groupName("T01", g), text});
        e.push_back({CourseFiles::objectsName("T01"), CourseFiles::objectsText(objects)});
        return e;
    }
};

// Puts one problem on each line, so an empty string means the course passed and a single search
// covers all the problems.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& p : v) s += p + "\n";
    return s;
}

// The cases below rest on this one: if the untouched fixture had a problem of its own, a report
// there might not come from the spoiled part.
TEST(CourseValidator, TheFixturePasses) {
    Fixture f;
    EXPECT_EQ(joined(CourseValidator::check(f.course, f.entries())), "");
}

TEST(CourseValidator, RejectsBrokenCourses) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> spoil;
        const char* expected; // part of the problem reported
    };
    // Returns a reference, so a case changes the fixture's own object and not a copy. The first
    // name with the prefix wins, and the reference must not be kept once objects grows.
    auto object = [](Fixture& f, const std::string& prefix) -> CourseObject& {
        for (CourseObject& o : f.objects)
            if (o.name.rfind(prefix, 0) == 0) return o;
        // Throwing makes a case fail visibly if the fixture no longer holds the object it means to
        // spoil.
        throw std::runtime_error("no " + prefix);
    };
    const Case cases[] = {
        {"a ground piece with 9 points",
         [](Fixture& f) {
             // The nine corners all turn the same way, so the shape stays convex and the number of
             // points is what the case tests.
             auto& p = f.pieces[1].points;
             p = {{0, -600}, {300, -650}, {600, -600}, {650, -300}, {600, 0}, {450, 20}, {300, 25}, {150, 20}, {0, 0}};
         },
         "has 9 points"},
        {"a piece of two points", [](Fixture& f) { f.pieces[2].points.resize(2); }, "has 2 points"},
        {"a NaN in the outline", [](Fixture& f) { f.staticsOverride = "v 0 0 0\nv 10 nan 0\nv 10 10 0\nf 1 2 3\n"; },
         "not a number"},
        {"a concave piece",
         [](Fixture& f) { f.pieces[1].points = {{0, -600}, {600, -600}, {600, 0}, {300, -500}, {0, 0}}; },
         "not convex"},
        {"the last piece left open",
         [](Fixture& f) { f.staticsOverride = CourseFiles::staticsText(f.pieces) + "v 0 0 0\nv 100 0 0\nv 100 100 0"; },
         "not closed"},
        {"a missing group", [](Fixture& f) { f.meshes.erase("boxes"); }, "'boxes' has no mesh"},
        {"an empty group mesh", [](Fixture& f) { f.meshes["boxes"] = "o b\n"; }, "has no faces"},
        {"a face past the vertices", [](Fixture& f) { f.meshes["boxes"] = "v 0 0 0\nf 1 2 3\n"; }, "out of range"},
        {"a mesh the settings do not list", [](Fixture& f) { f.meshes["palm"] = f.meshes["boxes"]; }, "'palm' is not"},
        {"fewer than two groups",
         [](Fixture& f) {
             // The mesh goes together with its group, as a mesh left behind would be one the
             // settings do not list.
             f.course.groups = {"desert_sand"};
             f.meshes.erase("boxes");
         },
         "fewer than two"},
        {"an unknown object name", [](Fixture& f) { f.objects.push_back({"ufo_1", {900, 20, 0}, {}, {}}); },
         "no kind"},
        {"a kind in the name's middle", [](Fixture& f) { f.objects.push_back({"big_car_1", {900, 20, 0}, {}, {}}); },
         "no kind"},
        {"a boat in the desert", [](Fixture& f) { f.objects.push_back({"boat_1", {900, 7, 0}, {}, {40, 13, 15}}); },
         "does not belong"},
        {"a telephone booth in the arctic",
         [](Fixture& f) {
             // The fixture is a desert course, so the environment has to change along with the
             // added object.
             f.course.environment = "arctic";
             f.objects.push_back({"telephonebooth_1", {900, 9, 0}, {}, {}});
         },
         "does not belong"},
        {"a checkpoint below the ground", [&](Fixture& f) { object(f, "checkp_1000").pos.y = -5; }, "above the ground"},
        {"a checkpoint on the road", [&](Fixture& f) { object(f, "checkp_1800").pos.y = 10; }, "above the ground"},
        {"a checkpoint on a seesaw",
         [](Fixture& f) { f.objects.push_back({"tipping_board_1", {1050, 40, 0}, {0, 0, 14}, {260, 8, 60}}); },
         "puts the car onto 'tipping_board_1'"},
        {"a checkpoint against a container",
         [](Fixture& f) { f.objects.push_back({"container_1", {1900, 21, 0}, {}, {100, 42, 40}}); },
         "puts the car onto 'container_1'"},
        {"a checkpoint over no ground", [&](Fixture& f) { object(f, "checkp_2500").pos.x = 3500; }, "no ground"},
        {"a pickup at the start", [&](Fixture& f) { object(f, "pickup_score").pos.x = 380; }, "within reach of the start"},
        {"a portal at the start", [](Fixture& f) { f.objects.push_back({"portal_1", {300, 60, 0}, {}, {}}); },
         "within reach of the start"},
        {"a start near x 0", [&](Fixture& f) { object(f, "checkp_300").pos.x = 120; }, "closer than 200 to 0"},
        {"a NaN position", [&](Fixture& f) { object(f, "barrel").pos.y = std::nan(""); }, "not three numbers"},
        {"three checkpoints", [](Fixture& f) { f.objects.erase(f.objects.begin()); }, "3 checkpoints"},
        {"no goal", [](Fixture& f) { f.objects.pop_back(); }, "0 goals"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps the damage from adding up. The entries are built
        // after spoil has run, or they would show the untouched course.
        Fixture f;
        c.spoil(f);
        std::string problems = joined(CourseValidator::check(f.course, f.entries()));
        // One change may cause several problems, so the test asks that the expected one is among
        // them, not that it stands alone.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << " gave:\n" << problems;
    }
}

TEST(CourseValidator, KindsMatchByPrefixInTheGamesOrder) {
    struct Case {
        const char* name;
        const char* kind;
    };
    // The prefix decides, not the whole word: "cargo_1" counts as a car and "checkpoint_1" as a
    // checkp. "tipping_board_1" is not a board, since the match starts at the front, and
    // "Barrel_1" has no kind because case matters.
    const Case cases[] = {{"barrel_12", "barrel"},       {"cargo_1", "car"},        {"checkpoint_1", "checkp"},
                          {"tipping_board_1", "tipping_board"}, {"board_2", "board"}, {"moving_roller_1", "moving_roller"},
                          {"roller_3", "roller"},        {"label_1", ""},           {"Barrel_1", ""}};
    for (const Case& c : cases) EXPECT_EQ(CourseValidator::kindOf(c.name), c.kind) << c.name;
}

} // namespace
