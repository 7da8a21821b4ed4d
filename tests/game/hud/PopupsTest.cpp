#include "HudFixture.h"

#include "BrovikEventDispatcher.h"
#include "dataDef/LevelResult.h"
#include "ui/LevelResultPanel.h"
#include "ui/PausePanel.h"
#include "ui/PortalPanel.h"

// The HUD's way to its popups and back, with a course catalogue that holds the hidden course
// (or not) and a road with a portal the car reaches on the throttle.
class PopupsTest : public HudTest {
protected:
    void catalogue(bool withHidden) {
        std::string xml = "<levels><config/>";
        for (const char* id : {"A01", "A02", withHidden ? "B05" : "A03"})
            xml += std::string("<level id=\"") + id + "\" descr=\"x\"><medals><g time=\"30\"/><s time=\"40\"/><b time=\"50\"/>"
                   "</medals><environment>desert</environment></level>";
        xml += "</levels>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        LevelData::init(doc);
    }
    // Frames until a popup of that kind has slid in.
    template <class T>
    std::shared_ptr<T> untilPopup(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (auto p = std::dynamic_pointer_cast<T>(shownPopup()); p && layer().popupScreen()->y() == 0) return p;
            run->frame();
        }
        return nullptr;
    }
    void untilClosed() {
        for (int i = 0; i < 100 && layer().popupScreen(); ++i) run->frame();
        EXPECT_FALSE(layer().popupScreen());
    }
    void openPause() {
        tapOn(hud->pauseBtn());
        ASSERT_TRUE(run->game().paused());
        pause = untilPopup<PausePanel>();
        ASSERT_TRUE(pause);
    }
    std::shared_ptr<PausePanel> pause;
};

TEST_F(PopupsTest, PausePopupActions) {
    struct Case {
        const char* button;
        const char* state; // the screen state after the slide out
        bool paused;
    };
    const Case cases[] = {{"close", "level_select", true}, {"restart", "game", true}, {"continue", "game", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        catalogue(true);
        startRun();
        untilStarted();
        const auto course = run->game().getLevelData();
        openPause();
        EXPECT_TRUE(AudioHub::inited() ? !AudioHub::soundEnabled() : true);
        TorvexBrovik::setState(TorvexBrovik::GAME); // marks whether the state is set again
        const std::string button = c.button;
        tapOn(button == "close" ? pause->menuButton() : button == "restart" ? pause->restartButton() : pause->resumeButton());
        untilClosed();
        EXPECT_EQ(TorvexBrovik::state(), c.state);
        EXPECT_EQ(run->game().paused(), c.paused);
        if (button == "restart") {
            EXPECT_EQ(LevelData::selectedLevel, course);
        }
        if (!c.paused) {
            EXPECT_EQ(hud->pauseBtn()->alpha, 1);
        }
        frame->setHudLayer(nullptr);
        run.reset();
    }
}

TEST_F(PopupsTest, PortalPopupActions) {
    struct Case {
        const char* button;
        bool hiddenCourse; // the catalogue has "B05"
        bool toHidden;     // a new run of "B05" is set up
    };
    const Case cases[] = {{"hidden", true, true}, {"continue", true, false}, {"close", true, false}, {"hidden", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.button << (c.hiddenCourse ? "" : " without B05"));
        catalogue(c.hiddenCourse);
        startRun(road(course::obj("portal_1", 500, 20)));
        key(Key::UP, true);
        auto portal = untilPopup<PortalPanel>();
        ASSERT_TRUE(portal);
        key(Key::UP, false);
        EXPECT_TRUE(run->game().paused());
        EXPECT_EQ(hud->pauseBtn()->alpha, GameHud::DIM_ALPHA);
        const auto course = LevelData::selectedLevel;
        const std::string button = c.button;
        tapOn(button == "hidden" ? portal->secretLevelButton() : button == "close" ? portal->menuButton() : portal->resumeButton());
        untilClosed();
        if (c.toHidden) {
            ASSERT_TRUE(LevelData::selectedLevel);
            EXPECT_EQ(LevelData::selectedLevel->id, "B05");
            EXPECT_EQ(TorvexBrovik::state(), "game");
        } else {
            EXPECT_EQ(LevelData::selectedLevel, course);
            EXPECT_FALSE(run->game().paused());
            EXPECT_EQ(hud->pauseBtn()->alpha, 1);
        }
        frame->setHudLayer(nullptr);
        run.reset();
    }
}

TEST_F(PopupsTest, ResultPopupOnceAndPauseRefusedMeanwhile) {
    catalogue(true);
    startRun(road("", 400));
    key(Key::UP, true);
    auto result = untilPopup<LevelResultPanel>(3000);
    ASSERT_TRUE(result) << run->game().isFinished() << run->game().isLevelComplete() << run->brokenReason();
    key(Key::UP, false);
    // The result popup keeps the music and the effects.
    EXPECT_FALSE(layer().popup());
    // Pause while it is up: no pause popup would come, so the run does not stop.
    tapOn(hud->pauseBtn());
    frames(5);
    EXPECT_EQ(shownPopup(), result);
    EXPECT_FALSE(run->game().paused());
    // A second completion makes no second popup.
    BrovikEventDispatcher::onLevelComplete(*run->game().levelResult());
    EXPECT_EQ(hud->levelResultPanel(), result);
}

TEST_F(PopupsTest, CompletionWhilePausedDropsTheResultPopupAndItsGauge) {
    catalogue(true);
    startRun(road("", 400));
    key(Key::UP, true);
    for (int i = 0; i < 3000 && !run->game().isFinished(); ++i) run->frame();
    ASSERT_TRUE(run->game().isFinished());
    key(Key::UP, false);
    const size_t observers = Vrin::numRecoverObservers();
    openPause(); // in the 90 frames between the goal and the completion
    // The completion comes 90 frames after the goal, paused or not.
    for (int i = 0; i < 200 && !run->game().isLevelComplete(); ++i) run->frame();
    ASSERT_TRUE(run->game().isLevelComplete());
    ASSERT_TRUE(hud->levelResultPanel());
    EXPECT_EQ(shownPopup(), pause);
    EXPECT_EQ(Vrin::numRecoverObservers(), observers);
}
