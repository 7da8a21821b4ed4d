/*
 * Plays the game through its menus as a player would: one full run from course select to leaving,
 * then runs with missing assets and runs with broken course zips. The tests follow the states of
 * the root display object, step frames until the expected one appears, and judge the result by the
 * panel, the 3D scene and the pixels of the last frame. Cases that spoil assets restart the game
 * by hand, and they write a course zip after boot but before the course is picked.
 */
#include "RunPanelFixture.h"

#include <fstream>

#include "BrovikEventDispatcher.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "dataDef/GeometryLibrary.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/render3d/SceneRenderer.h"
#include "ui/CourseBrokenPopup.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/Localization.h"
#include "ui/GameController.h"
#include "util/gui/LoadingSymbol.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

namespace {
// Reads the number in front of the last percent sign of the overlay's label: in "Loading 42%" the
// sign is at 10, the digits start at 8, and the result is 42. Gives -1 when there is no overlay or
// no such number.
int percentShown() {
    auto* layer = TorvexBrovik::uiLayer();
    if (!layer || !layer->loading()) return -1;
    const std::string& t = layer->loading()->label()->text();
    const size_t end = t.rfind('%');
    if (end == std::string::npos) return -1;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(t[start - 1]))) --start;
    return start == end ? -1 : std::stoi(t.substr(start, end - start));
}

// Compares channel by channel with a colour packed as 0xRRGGBB; 0x88FFCC stands for 136, 255 and
// 204. The tolerance applies to each channel, not to their sum.
bool near(Rgb p, uint32_t rgb, int tolerance) {
    return std::abs(p.r - int((rgb >> 16) & 0xFF)) <= tolerance && std::abs(p.g - int((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(p.b - int(rgb & 0xFF)) <= tolerance;
}

} // namespace

TEST_F(RunPanelTest, CourseSelectNextLoadingCountdownAndTheRunOnScreen) {
    if (!boot()) TORVEX_REQUIRE_ASSETS("the run does not boot");
    // Taken before the course is picked, so that the count can be compared while the run exists
    // and again after it is gone.
    const size_t busBefore = BrovikEventDispatcher::getNumListeners();
    pickCourseOnFirstPage(0);
    ASSERT_NE(panel(), nullptr);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->getLevelData()->id, "D05");
    EXPECT_EQ(GameController::gameHud(), panel()->hud());
    EXPECT_EQ(frame->hudLayer(), panel()->hudLayer()) << "the HUD layer draws over the 3D view";
    EXPECT_EQ(BrovikEventDispatcher::getNumListeners(), busBefore + 2) << "the panel, then the run's awards";

    // The opaque overlay counts up from 0 while the course is built; nothing of the run shows.
    std::vector<int> shown;
    // The condition records the percentage once per frame, including the frame on which the course
    // turns out to be created.
    ASSERT_TRUE(until(
        [&] {
            shown.push_back(percentShown());
            return game()->isCreated();
        },
        600));
    // With fewer than three samples the check for a rising value would prove little.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << i;
    EXPECT_LT(shown.back(), 100);
    EXPECT_EQ(app->frameRate(), 30);

    // Behind the overlay the run settles; then the countdown at 48 frames a second.
    ASSERT_TRUE(until([] { return !TorvexBrovik::uiLayer()->loading(); }, 60));
    EXPECT_EQ(app->frameRate(), 48);
    EXPECT_LE(game()->getTimeUntilStart(), 3000);
    EXPECT_GT(game()->getTimeUntilStart(), 0);
    // The countdown has at most 3000 ms left, which is 144 frames at 48 a second, so 200 frames
    // leave some room.
    ASSERT_TRUE(until([this] { return game()->hasStarted(); }, 200));

    // The player drives with the arrow keys; the course, its sky and the car are on screen.
    Vehicle* car = game()->getLevel()->getVehicle();
    const double x0 = car->pos.x;
    key(Key::UP, true);
    frames(90);
    key(Key::UP, false);
    EXPECT_GT(car->pos.x, x0 + 100);
    // One more frame after the key is released, so that the picture examined next is a fresh one.
    frames(1);
    EXPECT_GT(litShare(), 0.95);
    // Three rows below the top edge, halfway across.
    const Rgb sky = pixel(width / 2, 3);
    EXPECT_GT(sky.r + sky.g + sky.b, 200) << "the sky box above the course";
    ASSERT_TRUE(game()->view());
    EXPECT_GT(game()->view()->stats().drawCalls, 5);
    EXPECT_TRUE(game()->scene()->lights.empty()) << "the sun only casts shadows";
    ASSERT_TRUE(game()->scene()->shadowLight);
    EXPECT_DOUBLE_EQ(game()->scene()->shadowLight->shadowEpsilon, 0.25);
    // The holder hands on the view that drew the frame, and lights nothing.
    const GraphicsComponents& holder = game()->getGraphicsComponents();
    EXPECT_EQ(holder.view, game()->view());
    EXPECT_TRUE(holder.lightPicker.empty());
    EXPECT_FALSE(holder.sunLight);

    // Leaving frees the run and gives the menus their frame rate back.
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
    frames(2);
    EXPECT_EQ(app->frameRate(), 30);
    EXPECT_EQ(frame->hudLayer(), nullptr);
    EXPECT_EQ(GameController::gameHud(), nullptr);
    // Both listeners added for the run must be gone; one left over would raise the count for the
    // next run.
    EXPECT_EQ(BrovikEventDispatcher::getNumListeners(), busBefore);
    EXPECT_EQ(GeometryLibrary::size(), 0u);
}

TEST_F(RunPanelTest, MissingPicturesAndModelsLeaveTheRunPlaying) {
    struct Case {
        const char* what;
        std::set<std::string> leftOut;
        // skyIsErr says that the fallback colour is expected where the sky should be. realCourse
        // keeps the built course, because the tiny one holds just a checkpoint and a goal and so
        // would place no obstacles.
        bool skyIsErr, realCourse;
    } cases[] = {
        {"sky box pictures", {"desert_sky_side", "desert_sky_top"}, true, false},
        {"paint textures",
         {"beetle_chassi_blue_squid", "beetle_tire_blue_squid", "brovik_chassi_fast_fire", "brovik_tire_fast_fire"},
         false, false},
        {"ghost and obstacle models", {"GhostBrovik", "Barrel", "ObstacleCar"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already called SetUp once, so each case first takes that state
        // down and starts afresh.
        TearDown();
        SetUp();
        if (!boot(c.leftOut, 400, 240)) TORVEX_REQUIRE_ASSETS("the run does not boot");
        if (!c.realCourse) writeTinyCourse("D05", 5000);
        pickCourseOnFirstPage(0);
        // The game may still be null, hence the test for it before the question whether it has
        // started.
        ASSERT_TRUE(until([this] { return game() && game()->hasStarted(); }, 800));
        key(Key::UP, true);
        frames(30);
        EXPECT_GT(litShare(), 0.95);
        // The sky box is always there; without its pictures it shows the store's fallback.
        EXPECT_EQ(game()->scene()->skyBox, "desert_sky");
        // Compares two booleans, so the fallback colour must appear in the sky case and must not
        // appear in the others. The mask drops the bits above the 24-bit colour.
        EXPECT_EQ(near(pixel(width / 2, 2), AssetsZipDispenser::FALLBACK_COLOR & 0xFFFFFF, 6), c.skyIsErr);
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
        frames(2);
        EXPECT_EQ(panel(), nullptr);
    }
}

TEST_F(RunPanelTest, BrokenCourseIsReportedAndThePlayerGoesBack) {
    struct Case {
        const char* what;
        // True replaces the zip by plain text that cannot be opened; false writes a readable zip
        // that lacks the meshes its course settings name.
        bool garbage;
    } cases[] = {{"a course zip that is not a zip", true}, {"a course zip without its material groups", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (!boot({}, 400, 240)) TORVEX_REQUIRE_ASSETS("the run does not boot");
        if (c.garbage) {
            replaceCourseZip("D05", "this is not a zip");
        } else {
            writeTinyCourse("D05", 500, false);
        }
        pickCourseOnFirstPage(0);
        auto* layer = TorvexBrovik::uiLayer();
        ASSERT_TRUE(until([&] { return layer->popupScreen() != nullptr; }, 300)) << "the report reaches the screen";
        EXPECT_EQ(layer->loading(), nullptr) << "no loading overlay left waiting";
        EXPECT_TRUE(game()->isBroken());
        std::shared_ptr<CourseBrokenPopup> popup;
        // The popup is searched for by type, so other children of the popup screen do not matter.
        for (const auto& child : layer->popupScreen()->children())
            if (auto p = std::dynamic_pointer_cast<CourseBrokenPopup>(child)) popup = p;
        ASSERT_TRUE(popup);
        // rfind with position 0 can match only at the start, so this tests that the text begins
        // with the translated line and a line break.
        EXPECT_EQ(popup->label()->text().rfind(Localization::getTranslation("course_broken") + "\n", 0), 0u) << popup->label()->text();
        frames(30); // slid in
        // The bounds are read after the slide, because a tap goes to the place where the button is
        // at that moment.
        const plat::Rect b = popup->backButton()->getBounds(nullptr);
        tap(b.x + b.width / 2, b.y + b.height / 2);
        ASSERT_TRUE(until([] { return TorvexBrovik::state() == TorvexBrovik::MENU_OPTION_LEVEL_SELECT; }, 60));
        frames(2);
        EXPECT_EQ(layer->popupScreen(), nullptr);
        EXPECT_EQ(frame->hudLayer(), nullptr);
    }
}
