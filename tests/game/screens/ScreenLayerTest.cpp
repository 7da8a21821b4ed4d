/*
 * Exercises the layer that holds the current panel, the floating settings button and gauge, one
 * popup sheet and the loading overlay. State changes choose the panel and which floating controls
 * show, while popups slide in and out on tweens that the tests step with the manual clock. Audio
 * switches and the saved profile are shared with the popups, so several tests set them first and
 * check what closing or a restart leaves behind. A close callback runs when the slide out has
 * ended, not when the close is asked for.
 */
#include "ScreensFixture.h"

#include "ui/OilMeter.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"
#include "ui/PanelSetting.h"
#include "util/gui/BitmapButton.h"
#include "TorvexBrovik.h"
#include "util/gui/LoadingSymbol.h"

namespace {
// The drawn rectangle gives the popup real bounds of 200 by 100; a bare sprite would have none.
std::shared_ptr<plat::Sprite> makePopup() {
    auto p = plat::Sprite::create();
    p->graphics().beginFill(0xFFFFFF);
    p->graphics().drawRect(0, 0, 200, 100);
    p->graphics().endFill();
    return p;
}
} // namespace

class ScreenLayerTest : public ScreensFixture {};

TEST_F(ScreenLayerTest, FloatingControlsFollowTheState) {
    struct Case {
        std::string state;
        bool settings, gauge;
    };
    // The list ends on the main state again to show that the controls come back after other
    // screens.
    const Case cases[] = {{"main", true, false},        {"level_select", false, true}, {"car_select", false, true},
                          {"game", false, false},       {"highscores", true, false},   {"main", true, false}};
    for (const auto& c : cases) {
        TorvexBrovik::setState(c.state);
        SCOPED_TRACE(c.state);
        EXPECT_EQ(layer().settingButton()->visible(), c.settings);
        EXPECT_EQ(layer().oilMeter()->visible(), c.gauge);
        // Both float above the panel.
        const int n = layer().numChildren();
        // Later children are drawn on top, so the gauge must be last and the button just below it,
        // also after a new panel has been put in.
        EXPECT_EQ(layer().getChildAt(n - 1).get(), layer().oilMeter().get());
        EXPECT_EQ(layer().getChildAt(n - 2).get(), layer().settingButton().get());
    }
}

TEST_F(ScreenLayerTest, StateWithoutPanelKindKeepsThePanelAndEveryChangeRebuilds) {
    TorvexBrovik::setState("level_select");
    auto first = layer().panel();
    ASSERT_TRUE(std::dynamic_pointer_cast<PanelLevels>(first));
    // This state has no panel of its own, so the level panel stays attached and is not rebuilt.
    TorvexBrovik::setState("highscores");
    EXPECT_EQ(layer().panel(), first);
    EXPECT_EQ(first->parent(), &layer());
    TorvexBrovik::setState("main");
    auto menu = layer().panel();
    TorvexBrovik::setState("main");
    // The test still holds the old menu, so the new panel cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(layer().panel(), menu);
    EXPECT_EQ(menu->parent(), nullptr);
    // Screens that other parts supply show an empty panel until they exist.
    TorvexBrovik::setState("car_select");
    ASSERT_TRUE(layer().panel());
    TorvexBrovik::setState("game");
    ASSERT_TRUE(layer().panel());
}

TEST_F(ScreenLayerTest, OnlyOnePopupUntilTheSlideOutHasEnded) {
    TorvexBrovik::setState("main");
    auto first = makePopup(), second = makePopup(), third = makePopup();
    layer().popUp(first, false);
    auto sheet = layer().popupScreen();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->parent(), root.get());
    // A popup offered while another is open is dropped, not queued: it gets no parent and does not
    // appear later.
    layer().popUp(second, false);
    EXPECT_EQ(second->parent(), nullptr);

    int closed = 0;
    layer().popClose([&] { ++closed; });
    advance(250);
    layer().popUp(third, false); // still sliding out
    EXPECT_EQ(third->parent(), nullptr);
    EXPECT_EQ(layer().popupScreen(), sheet);
    // Together with the 250 ms before, this passes the half second of the slide, after which the
    // sheet is gone and a new popup is accepted.
    advance(300);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(layer().popupScreen());
    EXPECT_EQ(sheet->parent(), nullptr);
    layer().popUp(third, false);
    EXPECT_EQ(third->parent(), layer().popupScreen().get());
}

TEST_F(ScreenLayerTest, SheetSlidesInAndOutInHalfASecond) {
    TorvexBrovik::setState("main");
    layer().popUp(makePopup(), false);
    auto sheet = layer().popupScreen();
    // The sheet starts one screen height above the stage, which is 480 high here.
    EXPECT_DOUBLE_EQ(sheet->y(), -480);
    advance(400);
    EXPECT_LT(sheet->y(), 0);
    advance(110);
    EXPECT_DOUBLE_EQ(sheet->y(), 0);

    int closed = 0;
    layer().popClose([&] { ++closed; });
    advance(460);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(layer().popupScreen());
    advance(50);
    EXPECT_EQ(closed, 1);
}

TEST_F(ScreenLayerTest, SecondCloseRestartsTheSlideAndOnlyTheLatestCallbackRuns) {
    TorvexBrovik::setState("main");
    layer().popUp(makePopup(), false);
    advance(500);
    int a = 0, b = 0;
    layer().popClose([&] { ++a; });
    advance(300);
    // The first close is 300 ms old here. At 600 ms it would have ended, but the slide began anew,
    // so the end comes 500 ms after this second call and the first callback is lost.
    layer().popClose([&] { ++b; });
    advance(300);
    EXPECT_EQ(a + b, 0);
    advance(250);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(ScreenLayerTest, CloseWithoutPopupCallsNothing) {
    TorvexBrovik::setState("main");
    int closed = 0;
    // With nothing to close the callback is dropped, so a caller cannot count on it for work that
    // must happen.
    layer().popClose([&] { ++closed; });
    advance(1000);
    EXPECT_EQ(closed, 0);
}

TEST_F(ScreenLayerTest, MutingPopupRestoresOnlyWhatTheProfileAllows) {
    struct Case {
        const char* soundMuted;
        const char* musicMuted;
        bool mute;
        bool soundAfter, musicAfter;
    };
    // A channel stored as muted, "t", stays off after a muting popup closes, and one stored as "f"
    // comes back. In the last case both are stored as muted, yet they stay on, because a popup
    // that does not mute leaves the audio alone when it closes too.
    const Case cases[] = {{"f", "t", true, true, false}, {"t", "f", true, false, true}, {"f", "f", true, true, true},
                          {"t", "t", false, true, true}};
    TorvexBrovik::setState("main");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soundMuted) + c.musicMuted + (c.mute ? " muting" : " not muting"));
        // The case before may have left a channel off, so both start switched on.
        AudioHub::setSoundEnabled(true);
        AudioHub::setMusicEnabled(true);
        Persistent::getPlayerProfile().setValue("sound_muted", c.soundMuted);
        Persistent::getPlayerProfile().setValue("music_muted", c.musicMuted);
        layer().popUp(makePopup(), c.mute);
        // This flag tells whether the open popup mutes, not whether there is one.
        EXPECT_EQ(layer().popup(), c.mute);
        EXPECT_EQ(AudioHub::soundEnabled(), !c.mute);
        EXPECT_EQ(AudioHub::musicEnabled(), !c.mute);
        layer().popClose();
        advance(600);
        EXPECT_EQ(AudioHub::soundEnabled(), c.soundAfter);
        EXPECT_EQ(AudioHub::musicEnabled(), c.musicAfter);
    }
}

TEST_F(ScreenLayerTest, LoadingOverlayKeepsTheFirstAndIgnoresProgressWithoutOne) {
    TorvexBrovik::setState("main");
    layer().setLoadingProgress("x", 0.5); // no overlay: nothing
    layer().showLoading(true, true, false);
    auto first = layer().loading();
    // The different flags have no effect while an overlay is up; it must be hidden before another
    // can be made.
    layer().showLoading(true, false, true);
    EXPECT_EQ(layer().loading(), first);
    layer().setLoadingProgress("Loading ", 0.5);
    EXPECT_EQ(first->label()->text(), "Loading 50%");
    EXPECT_TRUE(Updater::getInstance().hasListener(first.get()));
    layer().showLoading(false);
    EXPECT_FALSE(layer().loading());
    // The test's own reference keeps the overlay alive, so its address is still valid for this
    // lookup after the layer has let it go.
    EXPECT_FALSE(Updater::getInstance().hasListener(first.get()));
}

TEST_F(ScreenLayerTest, LoadingTextAndBarSwaps) {
    LoadingSymbol overlay(true, true, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight(), TorvexBrovik::scaleRatio());
    // The percentage is cut, not rounded, so 0.999 stays at 99% and 100% appears at the very end.
    const std::pair<double, std::string> cases[] = {{0, "L0%"}, {0.5, "L50%"}, {0.999, "L99%"}, {1, "L100%"}};
    for (const auto& [ratio, text] : cases) {
        overlay.updateProgress("L", ratio);
        EXPECT_EQ(overlay.label()->text(), text);
    }
    std::vector<int> shown;
    for (int f = 1; f <= 8; ++f) {
        overlay.update(33, f);
        shown.push_back(overlay.curLoadingNum());
    }
    // The picture changes on frame numbers divisible by four: frames 1 to 3 show 0, frames 4 to 7
    // show 1, and frame 8 returns to 0.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST_F(ScreenLayerTest, SettingsSwitchesAreKeptAcrossARestart) {
    TorvexBrovik::setState("main");
    click(layer().settingButton());
    // The popup is the first child of the sheet that slides.
    auto settings = std::dynamic_pointer_cast<PanelSetting>(layer().popupScreen()->getChildAt(0));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(layer().popup()); // the settings popup does not mute
    click(settings->btnMusic);
    EXPECT_FALSE(AudioHub::musicEnabled());
    EXPECT_TRUE(AudioHub::soundEnabled());
    EXPECT_EQ(settings->btnMusic->getBitmap(), "btnMusicOff");
    click(settings->btnBack);
    advance(600);
    EXPECT_FALSE(layer().popupScreen());

    click(layer().settingButton());
    // The second visit builds its buttons from the current switches, so the music picture must
    // match the earlier click.
    auto again = std::dynamic_pointer_cast<PanelSetting>(layer().popupScreen()->getChildAt(0));
    EXPECT_EQ(again->btnMusic->getBitmap(), "btnMusicOff");
    EXPECT_EQ(again->btnSound->getBitmap(), "btnSoundOn");

    openProgress();
    EXPECT_EQ(Persistent::getPlayerProfile().getString("music_muted"), "t");
    // Starting without the mute flag must not overwrite the player's stored choice, so music stays
    // muted and sound stays on.
    Persistent::applyStartupMute(false);
    EXPECT_EQ(Persistent::getPlayerProfile().getString("music_muted"), "t");
    EXPECT_EQ(Persistent::getPlayerProfile().getString("sound_muted"), "f");
}

TEST_F(ScreenLayerTest, AboutShowsTheTextAndHidesTheSwitches) {
    TorvexBrovik::setState("main");
    click(layer().settingButton());
    auto settings = std::dynamic_pointer_cast<PanelSetting>(layer().popupScreen()->getChildAt(0));
    click(settings->btnAbout);
    EXPECT_TRUE(settings->aboutTxt->visible());
    EXPECT_FALSE(settings->btnSound->visible());
    EXPECT_FALSE(settings->btnMusic->visible());
    EXPECT_FALSE(settings->btnAbout->visible());
    EXPECT_TRUE(settings->btnBack->visible());

    struct Case {
        bool ios;
        const char* gateway;
        int lines;
        double top;
    };
    // The gateway is varied only off iOS, where it changes the length of the text: nine lines
    // against five. The longest text also gets a different top position.
    for (const Case& c : {Case{true, "CTC", 3, 120}, Case{false, "CTC", 9, 160}, Case{false, "GOOGLE", 5, 120}}) {
        double top = 0;
        const std::string text = PanelSetting::aboutText(c.ios, c.gateway, &top);
        // The text has no newline after its last line, hence the one added to the count.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, c.lines) << c.gateway;
        EXPECT_EQ(top, c.top);
    }
}

TEST_F(ScreenLayerTest, GaugeIsRefreshedOnTheSelectScreensOnly) {
    TorvexBrovik::setState("main");
    Persistent::setGas(57.9);
    // Entering the main state again does not refresh the gauge, which still shows its old 100L
    // although 57.9 litres are stored. The select screens read the stored gas on entry and show it
    // cut to 57L.
    TorvexBrovik::setState("main");
    EXPECT_EQ(layer().oilMeter()->oilTF()->text(), "100L");
    TorvexBrovik::setState("level_select");
    EXPECT_EQ(layer().oilMeter()->oilTF()->text(), "57L");
    Persistent::setGas(20);
    TorvexBrovik::setState("car_select");
    EXPECT_EQ(layer().oilMeter()->oilTF()->text(), "20L");
}
