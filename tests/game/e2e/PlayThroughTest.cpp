// The game end to end through the input a player gives: taps, drags and keys at screen
// coordinates, delivered as the window delivers them. Each case runs in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioHub.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "GameProcess.h"
#include "Persistent.h"
#include "ScriptedPlayer.h"
#include "TempDir.h"
#include "UILayer.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/MedalData.h"
#include "game/DriveInputs.h"
#include "game/Game.h"
#include "game/GhostVehicleRecorder.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/display/TextField.h"
#include "ui/GameController.h"
#include "ui/LevelItem.h"
#include "ui/LevelResultPanel.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"
#include "ui/PanelSetting.h"
#include "ui/PausePanel.h"
#include "ui/PortalPanel.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/ScorePopup.h"
#include "util/data/Formatter.h"
#include "util/data/PlayerProfile.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

namespace {

class PlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game makes its data folder itself, inside a folder of the test's own.
        folder = std::make_unique<TempDir>("e2e");
        ASSERT_FALSE(folder->path().empty());
        dir = std::filesystem::path(folder->path()) / "data";
        // A small window: every frame is drawn by the software renderer.
        const char* size = std::getenv("TORVEX_SHOTS_SIZE"); // review pictures at a real size
        int w = width, h = height;
        if (size) std::sscanf(size, "%dx%d", &w, &h);
        game = std::make_unique<GameProcess>(dir.string(), w, h);
        ASSERT_TRUE(game->error().empty()) << game->error();
        ASSERT_TRUE(game->launch()) << game->error();
    }
    void TearDown() override {
        game.reset();
        folder.reset();
    }

    template <class T>
    std::shared_ptr<T> panel() { return shownPanel<T>(); }
    GameController* run() { return panel<GameController>().get(); }
    GameHud* hud() { return run() ? dynamic_cast<GameHud*>(run()->hud()) : nullptr; }
    template <class T>
    std::shared_ptr<T> popup() {
        auto sheet = TorvexBrovik::uiLayer()->popupScreen();
        if (!sheet || sheet->numChildren() == 0 || sheet->y() != 0) return nullptr;
        return std::dynamic_pointer_cast<T>(sheet->getChildAt(0));
    }
    template <class T>
    std::shared_ptr<T> untilPopup(int maxFrames = 600) {
        std::shared_ptr<T> p;
        game->until([&] { return static_cast<bool>(p = popup<T>()); }, maxFrames);
        return p;
    }
    void untilNoPopup() {
        EXPECT_TRUE(game->until([] { return !TorvexBrovik::uiLayer()->popupScreen(); }, 120));
    }

    // Main menu -> course select.
    void play() {
        ASSERT_TRUE(game->until([&] { return panel<PanelMenu>() && panel<PanelMenu>()->btnPlay->alpha() > 0.99; }, 300))
            << TorvexBrovik::state() << " " << (panel<PanelMenu>() ? panel<PanelMenu>()->btnPlay->alpha() : -1);
        game->tapOn(panel<PanelMenu>()->btnPlay);
        ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 30));
        game->step(5);
    }
    // Next -> (vehicle select) -> the run, up to its countdown, through the first-play intro.
    void next() {
        game->tapOn(panel<PanelLevels>()->btnNext());
        ASSERT_TRUE(game->until([&] { return hud() != nullptr; }, 300)) << TorvexBrovik::state();
        untilCountDown();
    }
    void untilCountDown() {
        ASSERT_TRUE(game->until([&] { return hud()->introSprite() || hud()->countDownText(); }, 3000));
        for (int i = 0; i < 6 && hud()->introSprite(); ++i) {
            game->tap(game->app().width() / 2.0, game->app().height() / 2.0);
            game->step(3);
        }
        ASSERT_TRUE(hud()->countDownText());
        game->step(30);
        shot("countdown");
    }

    // Plays a driving script as a player gives it (ScriptedPlayer): the vehicle drives with
    // each key from the tick of its line, as it does in the headless driver.
    // Stops at the goal, or earlier when `stop` says so.
    void drive(const DriveInputs& inputs, int maxFrames = 20000, const std::function<bool()>& stop = {}) {
        ScriptedPlayer player(inputs);
        int bonusShot = -1;
        for (int f = 0; f < maxFrames && !run()->game()->isFinished() && !(stop && stop()); ++f) {
            // A review picture with a bonus message half-way in (taken by this loop's frame).
            if (bonusShot < 0 && !messages().empty()) bonusShot = f + 8;
            if (f == bonusShot) shot("bonus_message", false);
            player.beforeFrame(*game, *run()->session(), *hud());
            game->step();
        }
        ScriptedPlayer::releaseAll(*game);
    }
    // Pages the course select to the tile of course `id` (drags on the band above the tiles)
    // and taps it.
    void choose(const std::string& id) {
        auto levels = panel<PanelLevels>();
        const auto course = LevelData::getLevelByID(id);
        ASSERT_TRUE(course) << id;
        const int perPage = static_cast<int>(levels->pages()[0]->items().size());
        const int page = course->index / perPage;
        const double w = game->app().width(), h = game->app().height();
        for (int i = 0; i < 10 && levels->currentPage() < page; ++i) {
            game->drag(0.8 * w, 0.19 * h, 0.3 * w, 0.19 * h);
            game->step(30);
        }
        ASSERT_EQ(levels->currentPage(), page);
        game->tapOn(levels->pages()[static_cast<size_t>(page)]->items()[static_cast<size_t>(course->index % perPage)]);
        ASSERT_EQ(LevelData::selectedLevel, course);
    }
    static std::string storedRunText(const std::string& id) {
        const char* src = std::getenv("TORVEX_SOURCE_DIR");
        std::ifstream in(std::string(src ? src : ".") + "/tools/runs/" + id + ".inputs");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static DriveInputs parsed(const std::string& text, const std::string& what) {
        DriveInputs inputs;
        std::string error;
        EXPECT_TRUE(inputs.parse(text, &error)) << what << ": " << error;
        return inputs;
    }
    static DriveInputs storedRun(const std::string& id) { return parsed(storedRunText(id), id); }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& c : hud()->children())
            if (auto p = std::dynamic_pointer_cast<ScorePopup>(c)) out.push_back(p->textField()->text());
        return out;
    }

    // Review pictures when TORVEX_SHOTS names a folder.
    void shot(const std::string& name, bool stepNow = true) {
        const char* shots = std::getenv("TORVEX_SHOTS");
        if (shots && *shots) game->screenshot(std::string(shots) + "/" + name + ".png", stepNow);
    }

    std::unique_ptr<TempDir> folder;
    std::filesystem::path dir;
    std::unique_ptr<GameProcess> game;
    int width = 480, height = 288; // of the window, set before SetUp
};

// A popup's panel is too large for the shared atlas: its bitmap lets the decoded picture go
// once drawn, and the popup shown again reads it anew. Over the still menu the two showings
// are the same to the pixel.
TEST_F(PlayThroughTest, TheSettingsPopupLooksTheSameWhenShownAgain) {
    ASSERT_TRUE(game->until([&] { return panel<PanelMenu>() && panel<PanelMenu>()->btnInfo->alpha() > 0.99; }, 300));
    std::vector<std::array<int, 4>> first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game->tapOn(panel<PanelMenu>()->btnInfo);
        auto settings = untilPopup<PanelSetting>();
        ASSERT_TRUE(settings);
        game->step(30);
        game->keepFrame();
        std::vector<std::array<int, 4>> seen;
        const int w = game->app().width(), h = game->app().height();
        for (int y = h / 4; y < 3 * h / 4; y += 7)
            for (int x = w / 4; x < 3 * w / 4; x += 7) seen.push_back(game->pixel(x, y));
        ASSERT_NE(std::count(seen.begin(), seen.end(), seen.front()), static_cast<long>(seen.size())) << "nothing drawn";
        if (round == 0) {
            first = seen;
            game->tapOn(settings->btnBack);
            untilNoPopup();
            game->step(30);
        } else {
            EXPECT_TRUE(seen == first) << "the panel shown again differs";
        }
    }
}

TEST_F(PlayThroughTest, ACourseFromTheMenuToTheNextCourseAndItsTile) {
    play();
    // The second page, its second tile: the fifth course.
    const double w = game->app().width(), h = game->app().height();
    game->drag(0.8 * w, 0.19 * h, 0.3 * w, 0.19 * h); // on the band above the tiles
    game->step(30);
    auto levels = panel<PanelLevels>();
    ASSERT_EQ(levels->currentPage(), 1);
    game->tapOn(levels->pages()[1]->items()[1]);
    ASSERT_TRUE(LevelData::selectedLevel);
    ASSERT_EQ(LevelData::selectedLevel->index, 4);
    const auto course = LevelData::selectedLevel;
    next();
    ASSERT_EQ(run()->game()->getLevelData(), course);

    drive(storedRun(course->id));
    ASSERT_TRUE(run()->game()->isFinished()) << "the stored run of " << course->id << " did not reach the goal";
    bool goal = false;
    game->until([&] {
        for (const auto& m : messages()) goal |= m.rfind("GOAL!", 0) == 0;
        return goal;
    }, 30);
    EXPECT_TRUE(goal);

    auto result = untilPopup<LevelResultPanel>(300);
    ASSERT_TRUE(result);
    game->step(60);
    shot("result_popup");
    const LevelResult& r = *run()->game()->levelResult();
    EXPECT_EQ(result->timeTexts(), (std::vector<std::string>{Formatter::formatTimeNoMillis(r.getTempTime()),
                                                              Formatter::formatTimeNoMillis(r.getBonusTime()),
                                                              Formatter::formatTimeNoMillis(r.getFinalTime())}));
    ASSERT_TRUE(r.getMedal());
    EXPECT_EQ(result->medalPicture(), "medal_" + r.getMedal()->type);
    const int best = r.getFinalTime();
    const std::string medal = r.getMedal()->type;

    game->tapOn(result->nextButton());
    ASSERT_TRUE(game->until([&] { return hud() && run()->game()->getLevelData() != course; }, 120));
    EXPECT_EQ(run()->game()->getLevelData()->index, 5);

    // Back through the pause popup: the course select shows the best time and the medal.
    untilCountDown();
    game->tapOn(hud()->pauseBtn());
    auto pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    game->tapOn(pause->menuButton());
    ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 120));
    levels = panel<PanelLevels>();
    EXPECT_EQ(levels->currentPage(), 1);
    auto tile = levels->pages()[1]->items()[1];
    ASSERT_TRUE(tile->lr);
    EXPECT_EQ(tile->lr->getFinalTime(), best);
    bool timeShown = false;
    for (const auto& c : tile->children())
        if (auto tf = std::dynamic_pointer_cast<plat::TextField>(c)) timeShown |= tf->text() == Formatter::formatTimeNoMillis(best);
    EXPECT_TRUE(timeShown);
    ASSERT_TRUE(tile->lr->getMedal());
    EXPECT_EQ(tile->lr->getMedal()->type, medal);
}

TEST_F(PlayThroughTest, TheB03PortalLeadsToB05ThroughThePortalPopup) {
    play();
    choose("B03");
    next();

    // The stored run leaps over the portal; with the gas let go for a moment before the
    // kicker, the leap meets it.
    struct Line {
        int tick;
        std::string text;
    };
    std::vector<Line> lines;
    std::istringstream stored(storedRunText("B03"));
    for (std::string line; std::getline(stored, line);) {
        if (line.empty() || line[0] == '#') continue;
        const int tick = std::stoi(line);
        if (tick < 2000) lines.push_back({tick, line});
    }
    lines.push_back({1750, "1750 up off"});
    lines.push_back({1780, "1780 up on"});
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.tick < b.tick; });
    std::string text;
    for (const Line& l : lines) text += l.text + "\n";
    drive(parsed(text, "B03 into the portal"), 20000, [&] { return static_cast<bool>(popup<PortalPanel>()); });

    auto portal = untilPopup<PortalPanel>(120);
    ASSERT_TRUE(portal) << "no portal popup by game tick " << run()->game()->getGameTick();
    EXPECT_TRUE(run()->game()->paused());
    game->step(30);
    shot("portal_popup");
    game->tapOn(portal->secretLevelButton());
    ASSERT_TRUE(game->until([&] { return hud() && run()->game()->getLevelData()->id == "B05"; }, 300));
    untilCountDown();
    EXPECT_EQ(LevelData::selectedLevel->id, "B05");
}

TEST_F(PlayThroughTest, PauseResumeRestartAndBackToTheCourseSelect) {
    play();
    next();
    ASSERT_TRUE(game->until([&] { return run()->game()->hasStarted(); }, 400));
    game->key(Key::UP, true);
    game->step(60);
    game->key(Key::UP, false);
    const int ticks = run()->game()->getGameTick();

    game->tapOn(hud()->pauseBtn());
    auto pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    shot("pause_popup");
    game->step(30);
    EXPECT_EQ(run()->game()->getGameTick(), ticks); // stopped from the tap on
    game->tapOn(pause->resumeButton());
    untilNoPopup();
    EXPECT_FALSE(run()->game()->paused());
    game->step(10);
    EXPECT_GT(run()->game()->getGameTick(), ticks);

    // The car counts as stuck: the text stands on one line over the run until the reset.
    BrovikEventDispatcher::onLevelObjectEvent(run()->game()->getLevel()->getVehicle(), "death");
    ASSERT_TRUE(hud()->stuckText());
    EXPECT_EQ(hud()->stuckText()->text(), "赛车卡住了！");
    game->step(5);
    shot("stuck_text");
    game->step(30);
    EXPECT_FALSE(hud()->stuckText());

    auto* first = run();
    game->tapOn(hud()->pauseBtn());
    pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    const auto course = run()->game()->getLevelData();
    game->tapOn(pause->restartButton());
    ASSERT_TRUE(game->until([&] { return run() && run() != first; }, 120));
    EXPECT_EQ(run()->game()->getLevelData(), course);
    EXPECT_FALSE(run()->game()->hasStarted());

    untilCountDown();
    game->tapOn(hud()->pauseBtn());
    pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    game->tapOn(pause->menuButton());
    ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 120));
    EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
}

TEST_F(PlayThroughTest, TheActivationHandlersAreOfferedButNotSubscribed) {
    Updater& updater = Updater::getInstance();
    auto ticking = [&] {
        const int t = updater.getTick();
        game->step(3);
        return updater.getTick() > t;
    };
    // The app goes to the background and back: nothing listens, the loop keeps running.
    EXPECT_FALSE(game->root().listensForActivation());
    EXPECT_FALSE(game->root().listensForDeactivation());
    game->app().activation.emit(false);
    EXPECT_TRUE(ticking());
    EXPECT_TRUE(AudioHub::soundEnabled());
    game->app().activation.emit(true);

    // Called during a run, the handler mutes, pauses the run and stops the loop until the app
    // is activated again; then the two handlers take turns on the activation events.
    play();
    next();
    ASSERT_TRUE(game->until([&] { return run()->game()->hasStarted(); }, 400));
    game->root().onDeactive();
    EXPECT_FALSE(AudioHub::soundEnabled());
    EXPECT_FALSE(AudioHub::musicEnabled());
    EXPECT_TRUE(run()->game()->paused());
    EXPECT_FALSE(ticking());
    EXPECT_TRUE(game->root().listensForActivation());
    EXPECT_FALSE(game->root().listensForDeactivation());

    game->app().activation.emit(true);
    EXPECT_TRUE(ticking());
    EXPECT_TRUE(game->root().listensForDeactivation());
    EXPECT_FALSE(game->root().listensForActivation());
    auto pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    EXPECT_FALSE(AudioHub::soundEnabled()) << "the pause popup keeps sound off while it is up";

    game->app().activation.emit(false);
    EXPECT_FALSE(ticking());
    game->app().activation.emit(true);
    EXPECT_TRUE(ticking());
    game->tapOn(pause->resumeButton());
    untilNoPopup();
    EXPECT_FALSE(run()->game()->paused());
    EXPECT_TRUE(AudioHub::soundEnabled());
    EXPECT_TRUE(AudioHub::musicEnabled());

    // Back on the course select, without a popup, the activation restores both switches from
    // the profile.
    game->app().activation.emit(false);
    pause = untilPopup<PausePanel>();
    ASSERT_TRUE(pause);
    game->app().activation.emit(true);
    game->tapOn(pause->menuButton());
    ASSERT_TRUE(game->until([&] { return static_cast<bool>(panel<PanelLevels>()); }, 120));
    untilNoPopup();
    Persistent::getPlayerProfile().setValue("music_muted", "t");
    game->app().activation.emit(false);
    EXPECT_FALSE(AudioHub::soundEnabled());
    game->app().activation.emit(true);
    EXPECT_TRUE(AudioHub::soundEnabled());
    EXPECT_FALSE(AudioHub::musicEnabled());
    EXPECT_TRUE(ticking());
}

// Every stored run, played as keys into the game through the menus, ends as the headless
// driver says it ends (its report, written by the build beside the ghost it recorded), and the
// game's own recorder records the ghost rows the build shipped for it.
class StoredRunInTheGameTest : public PlayThroughTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Fewer pixels to draw a frame: the outcome does not depend on the window.
    StoredRunInTheGameTest() {
        width = 240;
        height = 144;
    }
};

TEST_P(StoredRunInTheGameTest, EndsAsTheDriverSaysAndRecordsTheShippedGhost) {
    const std::string id = GetParam();
    const char* reports = std::getenv("TORVEX_DRIVER_REPORTS");
    ASSERT_TRUE(reports) << "TORVEX_DRIVER_REPORTS names the folder of the driver's reports";
    std::ifstream in(std::string(reports) + "/" + id + ".json");
    ASSERT_TRUE(in) << "no driver's report of " << id << " in " << reports;
    const nlohmann::json driven = nlohmann::json::parse(in);
    int drivenGoal = -1;
    for (const auto& e : driven["events"])
        if (e["type"] == "reached_goal") {
            drivenGoal = e["tick"].get<int>();
            break;
        }
    ASSERT_GE(drivenGoal, 0) << "the driver's run of " << id << " does not reach the goal";

    play();
    choose(id);
    Config::recordingEnabled = true;
    next();
    ScriptedPlayer player(storedRun(id));
    int goalTick = -1;
    ASSERT_TRUE(game->until([&] {
        if (goalTick < 0 && run()->game()->isFinished()) {
            goalTick = run()->game()->getGameTick() - 1; // the goal came in the tick just run
            ScriptedPlayer::releaseAll(*game);
        }
        if (run()->game()->isLevelComplete()) return true;
        if (goalTick < 0) player.beforeFrame(*game, *run()->session(), *hud());
        return false;
    }, drivenGoal + 1000)) << id << " was not completed in the game by game tick " << run()->game()->getGameTick()
                            << " (the driver reached the goal at tick " << drivenGoal << ")";
    const LevelResult& r = *run()->game()->levelResult();
    EXPECT_EQ(goalTick, drivenGoal);
    EXPECT_EQ(r.getFinalTime(), driven["finalTime"].get<int>());
    EXPECT_EQ(r.numResets, driven["resets"].get<int>());

    const LevelData::Recording shipped = LevelData::getBundledRecording(id);
    ASSERT_TRUE(shipped) << "no shipped ghost of " << id;
    const std::vector<int>& recorded = run()->game()->ghostRecorder().getNewData();
    EXPECT_EQ(recorded.size(), shipped->size());
    const size_t n = std::min(recorded.size(), shipped->size());
    size_t differs = 0;
    while (differs < n && recorded[differs] == (*shipped)[differs]) ++differs;
    EXPECT_EQ(differs, n) << "the ghost rows part at slot " << differs << " (tick " << differs / 3 * 3 << ")";
    Config::recordingEnabled = false;
}

// The stored runs (tools/runs/*.inputs), one CTest entry each.
std::vector<std::string> storedRunIds() {
    std::vector<std::string> ids;
    const char* src = std::getenv("TORVEX_SOURCE_DIR");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(src ? src : ".") + "/tools/runs", ec))
        if (entry.path().extension() == ".inputs") ids.push_back(entry.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

INSTANTIATE_TEST_SUITE_P(StoredRuns, StoredRunInTheGameTest, ::testing::ValuesIn(storedRunIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoredRunInTheGameTest);

} // namespace
