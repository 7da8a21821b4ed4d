/*
 * Drives the main menu on a manual clock and pins when the daily bonus is offered, what it credits
 * and what survives leaving the panel or reopening the saved progress. The tests enter the menu
 * through a state change, then move time or tap buttons through the stage, where a covered button
 * fails the tap. The bonus rests on two saved values, the gas and the time it was last taken, so
 * tests that need a certain start set these before the menu is built.
 */
#include "ScreensFixture.h"

#include "ui/PanelMenu.h"
#include "util/gui/BitmapButton.h"
#include "util/misc/StoredTime.h"

class MenuTest : public ScreensFixture {
protected:
    // Setting the state builds a new panel even when the menu is already showing, so each call
    // reads the saved values afresh. The result is null if the layer shows another kind of panel.
    std::shared_ptr<PanelMenu> open() {
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
        return std::dynamic_pointer_cast<PanelMenu>(layer().panel());
    }
};

TEST_F(MenuTest, BonusButtonAfterMoreThanADay) {
    const double now = Vrin::serverTime();
    struct Case {
        double last;
        bool shown;
    };
    // A time later than now is believed only within a day's slack: a far-future one (a server
    // that claimed the year 2099) brings the bonus back.
    const Case cases[] = {{0, true},         {now - PanelMenu::DAY_MS, false},     {now - PanelMenu::DAY_MS - 1, true},
                          {now, false},      {now + StoredTime::SLACK_MS, false}, {now + StoredTime::SLACK_MS + 1, true},
                          {4.1e12, true}};
    for (const auto& c : cases) {
        Persistent::setDailyBonusTime(c.last);
        auto menu = open();
        EXPECT_EQ(menu->btnBonus->visible(), c.shown) << c.last;
        EXPECT_FALSE(menu->btnHighScore->visible());
        EXPECT_FALSE(menu->btnInfo->visible());
    }
}

TEST_F(MenuTest, ButtonsFadeInAfterTheLogo) {
    auto menu = open();
    EXPECT_DOUBLE_EQ(menu->logo->x(), 800);
    EXPECT_DOUBLE_EQ(menu->btnPlay->alpha(), 0);
    advance(400);
    EXPECT_DOUBLE_EQ(menu->logo->x(), 0);
    advance(500);
    EXPECT_DOUBLE_EQ(menu->btnPlay->alpha(), 1);
    click(menu->btnPlay);
    EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
}

TEST_F(MenuTest, DailyBonusAddsThirtyLitresAndSavesThemWithItsTime) {
    // A tank at 85 would reach 115 with the thirty litres, so it stops at 100; 0 and 40 get the
    // full amount.
    const std::pair<double, double> cases[] = {{85, 100}, {0, 30}, {40, 70}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        Persistent::setDailyBonusTime(0);
        Persistent::setGas(before);
        auto menu = open();
        advance(1000);
        click(menu->btnBonus);
        EXPECT_FALSE(menu->btnBonus->mouseEnabled());
        // The credit comes with a delay: 1900 ms after the click the gas is unchanged, at 2100 ms
        // it has been added.
        advance(1900);
        EXPECT_DOUBLE_EQ(Persistent::getGas(), before);
        advance(200);
        EXPECT_DOUBLE_EQ(Persistent::getGas(), after);
        EXPECT_FALSE(menu->btnBonus->visible());
        const double taken = Persistent::getDailyBonusTime();
        EXPECT_NEAR(taken, Vrin::serverTime(), 100);
        openProgress();
        EXPECT_DOUBLE_EQ(Persistent::getGas(), after);
        EXPECT_DOUBLE_EQ(Persistent::getDailyBonusTime(), taken);
    }
}

TEST_F(MenuTest, BonusIsCreditedAfterLeavingTheMenu) {
    Persistent::setGas(10);
    auto menu = open();
    std::weak_ptr<PanelMenu> gone = menu;
    click(menu->btnBonus);
    auto play = menu->btnPlay;
    // The test must give up its own reference before the click changes the state, or the panel
    // could not expire below.
    menu.reset();
    click(play);
    play.reset();
    EXPECT_TRUE(gone.expired());
    advance(2100);
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 40);
    EXPECT_GT(Persistent::getDailyBonusTime(), 0);
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
    EXPECT_FALSE(std::dynamic_pointer_cast<PanelMenu>(layer().panel())->btnBonus->visible());
}

TEST_F(MenuTest, FirstMenuBooksTheMusicForPassFiftyOne) {
    open();
    auto& u = Updater::getInstance();
    EXPECT_EQ(u.getNumDelayedCalls(), 1u);
    // Fifty passes leave the booked call waiting; the next one runs it and empties the list.
    for (int i = 0; i < 50; ++i) u.pass();
    EXPECT_EQ(u.getNumDelayedCalls(), 1u);
    u.pass();
    EXPECT_EQ(u.getNumDelayedCalls(), 0u);
}

TEST_F(MenuTest, LeavingDuringTheLogoSlideStopsItsTweens) {
    auto menu = open();
    // These references keep the logo and the button readable once the panel has been let go.
    auto logo = menu->logo;
    auto play = menu->btnPlay;
    advance(200);
    menu.reset();
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
    // The slide is cut off 200 ms in, so the logo must stay at whatever position it had reached.
    const double x = logo->x();
    advance(1000);
    EXPECT_DOUBLE_EQ(logo->x(), x);
    EXPECT_DOUBLE_EQ(play->alpha(), 0);
}

TEST_F(MenuTest, NextBonusComesOnlyAfterADayAlsoAcrossARestart) {
    auto menu = open();
    click(menu->btnBonus);
    advance(2100);
    openProgress();
    EXPECT_FALSE(open()->btnBonus->visible());
    // Exactly a day after the bonus was taken: not yet.
    clock.advance(Persistent::getDailyBonusTime() + PanelMenu::DAY_MS - Vrin::serverTime());
    EXPECT_FALSE(open()->btnBonus->visible());
    // One millisecond past the full day is enough, which makes the day itself an exclusive limit.
    clock.advance(1);
    EXPECT_TRUE(open()->btnBonus->visible());
}
