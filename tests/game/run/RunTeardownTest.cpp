#include "RunPanelFixture.h"

#include <algorithm>
#include <vector>
#include <fstream>
#include <map>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include "BrovikEventDispatcher.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "dataDef/GeometryLibrary.h"
#include "game/Game.h"
#include "ui/GameController.h"
#include "ui/PanelLevels.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

namespace {
double residentMb() {
#ifdef __GLIBC__
    malloc_trim(0); // what the allocator keeps for later is not the game's
#endif
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Bytes the process holds from the allocator: unlike the resident size it leaves out the GL
// driver's compiled shaders and the pages the allocator keeps for later, which swing by tens of
// megabytes from run to run on a busy machine.
double heapInUseMb() {
#ifdef __GLIBC__
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
#else
    return 0;
#endif
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
} // namespace

// Twenty runs back to back, each left at another moment and to another screen: each leaves
// nothing behind (listeners, caches, HUD layer, GL objects, memory).
TEST_F(RunPanelTest, TwentyRunsBackToBackLeaveNothingBehind) {
    if (!boot({}, 320, 192)) TORVEX_REQUIRE_ASSETS("the run does not boot");
    writeTinyCourse("D05", 900);
    pickCourseOnFirstPage(0);

    enum Moment { Loading, Countdown, MidRun, AfterGoal };
    const char* names[] = {"loading", "countdown", "mid-run", "after the goal"};
    size_t listeners = 0, bus = 0;
    std::map<int, int> glBase;
    std::vector<double> rssEarly, rssLate, heapEarly, heapLate;
    for (int run = 0; run < 20; ++run) {
        const Moment moment = static_cast<Moment>(run % 4);
        SCOPED_TRACE(std::string("run ") + std::to_string(run) + ", left " + names[moment]);
        ASSERT_EQ(TorvexBrovik::state(), TorvexBrovik::GAME);
        ASSERT_NE(game(), nullptr);
        switch (moment) {
        case Loading:
            frames(3);
            EXPECT_FALSE(game()->isCreated());
            break;
        case Countdown:
            ASSERT_TRUE(until([this] { return game()->isCreated(); }, 400));
            frames(70);
            EXPECT_GT(game()->getTimeUntilStart(), 0);
            break;
        case MidRun:
            ASSERT_TRUE(until([this] { return game()->hasStarted(); }, 600));
            key(Key::UP, true);
            frames(15);
            EXPECT_FALSE(game()->isFinished());
            break;
        case AfterGoal:
            ASSERT_TRUE(until([this] { return game()->hasStarted(); }, 600));
            key(Key::UP, true);
            ASSERT_TRUE(until([this] { return game()->isLevelComplete(); }, 900));
            frames(5);
            break;
        }
        key(Key::UP, false);

        // Away: to the course select, the main menu, or straight into a new run.
        const int away = run % 3;
        if (away == 2) {
            TorvexBrovik::setState(TorvexBrovik::GAME);
            continue; // the old run is gone; the new one is the next turn
        }
        TorvexBrovik::setState(away == 0 ? TorvexBrovik::MENU_OPTION_LEVEL_SELECT : TorvexBrovik::MENU_OPTION_MAIN);
        frames(3);
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(GameController::gameHud(), nullptr);
        EXPECT_EQ(frame->hudLayer(), nullptr);
        EXPECT_EQ(GeometryLibrary::size(), 0u);
        EXPECT_EQ(app->frameRate(), 30);
        EXPECT_EQ(TorvexBrovik::uiLayer()->loading(), nullptr);
        // Memory is read once the screen has settled: work the run left in flight (loads,
        // decodes) ends within a second.
        frames(30);
        const int gl = liveGlObjects();
        const double rss = residentMb();
        const double heap = heapInUseMb();
        std::printf("run %2d left %-15s GL objects %d, resident %.1f MB, heap %.1f MB\n", run, names[moment], gl, rss, heap);
        // Each screen keeps its own pictures on the GPU: compare like with like. The first runs
        // fill the screens' one-time caches (the HUD's texts and the popups' filtered labels
        // make pooled targets once), so the base is taken once every moment has been seen.
        if (!glBase.count(away) || run < 4) {
            glBase[away] = gl;
            listeners = Updater::getInstance().getNumListeners();
            bus = BrovikEventDispatcher::getNumListeners();
        } else {
            EXPECT_EQ(Updater::getInstance().getNumListeners(), listeners);
            EXPECT_EQ(BrovikEventDispatcher::getNumListeners(), bus);
            EXPECT_LE(gl, glBase[away] + 2) << "GL textures and buffers stay flat";
        }
        // Memory is compared once every moment has been seen (a full run sets the allocator's
        // working size).
        if (run >= 4) {
            (run < 12 ? rssEarly : rssLate).push_back(rss);
            (run < 12 ? heapEarly : heapLate).push_back(heap);
        }
        // Back into a run.
        if (away == 0) {
            auto levels = std::dynamic_pointer_cast<PanelLevels>(TorvexBrovik::uiLayer()->panel());
            ASSERT_TRUE(levels);
            tapOn(*levels->btnNext());
        } else {
            TorvexBrovik::setState(TorvexBrovik::GAME);
        }
        ASSERT_TRUE(until([] { return TorvexBrovik::state() == TorvexBrovik::GAME; }, 30));
    }
    // The sanitizer keeps freed memory aside on purpose; without it the later runs need no
    // more memory than the earlier ones.
    if (!kSanitized) {
        // Peaks of each half: the screens' one-time caches fill at some run of the first half or
        // the next, and a run's passing peaks show in both halves alike.
        // The heap goes up and down in steps of 8-9 MB between runs (what the screen left open
        // still holds, the driver's caches): the later runs peaked 8-15 MB above the earlier
        // ones. One leaked course (its meshes, pictures and zip) would add more than the bound
        // in the eight later runs.
        auto peak = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        EXPECT_LT(peak(heapLate), peak(heapEarly) + 30) << "the heap stays flat";
        // The resident size also holds the driver's lazily compiled shaders.
        EXPECT_LT(peak(rssLate), peak(rssEarly) + 50) << "resident memory stays flat";
    }
}
