/*
 * Drives the course select screen through its panel, its tiles and simulated pointer input, and
 * checks which page shows and which course is selected. A test usually saves results first,
 * because they decide the preselected course, then opens the screen, acts, and advances the clock
 * until a page move is over. The selection is shared state: the tile's own flag,
 * LevelItem::selectedItem() and LevelData::selectedLevel have to agree after each change.
 */
#include "ScreensFixture.h"

#include "ui/LevelItem.h"
#include "ui/PanelLevels.h"
#include "platform/display/TransformGestureEvent.h"

class CourseSelectTest : public ScreensFixture {
protected:
    // Enters the course select state and returns its panel, or null if the layer shows a panel of
    // another type. Tests that loop call it again while the state is already set and rely on
    // getting a panel that reflects the newly saved results.
    std::shared_ptr<PanelLevels> open() {
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        return std::dynamic_pointer_cast<PanelLevels>(layer().panel());
    }
};

// The highest course with a result is preselected, not the one saved last: {2, 9, 3} selects 9.
// Its page is the index divided by three, so 9 opens page 3 and 17 opens page 5. With nothing
// saved, course 0 on page 0 is taken.
TEST_F(CourseSelectTest, PagesOfThreeAndPreselection) {
    struct Case {
        std::vector<int> saved;
        int selected, page;
    };
    const Case cases[] = {{{}, 0, 0}, {{0, 1, 4}, 4, 1}, {{17}, 17, 5}, {{2, 9, 3}, 9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.saved));
        // Without this, course 17 from the third case would still be the highest in the fourth,
        // which expects 9.
        persistent->clearData();
        for (int i : c.saved) saveResult(i, 20000);
        auto panel = open();
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->pages().size(), 6u);
        for (const auto& page : panel->pages()) EXPECT_EQ(page->items().size(), 3u);
        EXPECT_EQ(panel->currentPage(), c.page);
        for (size_t p = 0; p < panel->pages().size(); ++p)
            EXPECT_EQ(panel->pages()[p]->visible(), static_cast<int>(p) == c.page);
        auto selected = LevelItem::selectedItem();
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->level(), c.selected);
        EXPECT_TRUE(selected->selected());
        ASSERT_TRUE(LevelData::selectedLevel);
        EXPECT_EQ(LevelData::selectedLevel->index, c.selected);
    }
}

TEST_F(CourseSelectTest, LastPageHoldsTheRemainder) {
    // The reset comes first so that the list holds just the seven new courses, which make pages of
    // 3, 3 and 1.
    LevelData::resetForTests();
    loadCourses(7);
    auto panel = open();
    ASSERT_EQ(panel->pages().size(), 3u);
    EXPECT_EQ(panel->pages()[2]->items().size(), 1u);
}

// The distance is release minus press and the limit is exclusive: -50 stays, while -51 (400 to
// 349) goes to the next page. The last two cases drag far enough but have no page to go to, before
// the first or after the last.
TEST_F(CourseSelectTest, DragPagesOnlyBeyondFiftyPixels) {
    struct Case {
        double dx;
        int from, to;
    };
    const Case cases[] = {{-50, 0, 0}, {-51, 0, 1}, {50, 1, 1}, {51, 1, 0}, {51, 0, 0}, {-200, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        auto panel = open();
        while (panel->currentPage() < c.from) {
            panel->nextPage();
            // A page move takes 600 ms in all, so 700 lets it end; a press made during the move
            // would be ignored.
            advance(700);
        }
        ASSERT_EQ(panel->currentPage(), c.from);
        panel->onPress(400, false);
        panel->onRelease(400 + c.dx);
        // Read before the clock advances: the page number changes on release, not when the move
        // ends.
        EXPECT_EQ(panel->currentPage(), c.to);
        advance(700);
    }
}

TEST_F(CourseSelectTest, PressOnAButtonStartsNoDrag) {
    auto panel = open();
    // The second argument marks a press that began on a button. The 300 pixels to the left that
    // follow would otherwise turn the page.
    panel->onPress(400, true);
    panel->onRelease(100);
    EXPECT_EQ(panel->currentPage(), 0);
}

TEST_F(CourseSelectTest, PagingIsIgnoredWhileAPageMoves) {
    auto panel = open();
    panel->onSwipe(-1);
    EXPECT_EQ(panel->currentPage(), 1);
    EXPECT_TRUE(panel->moving());
    advance(300);
    // Only 300 of the move's 600 ms have passed, so both this swipe and the drag after it must be
    // dropped, not queued for later.
    panel->onSwipe(-1);
    panel->onPress(400, false);
    panel->onRelease(100);
    EXPECT_EQ(panel->currentPage(), 1);
    advance(300); // 0.1 s delay + 0.5 s move
    EXPECT_FALSE(panel->moving());
    EXPECT_DOUBLE_EQ(panel->pages()[1]->x(), 0);
    // The page that was left rests one screen width of 800 to the left.
    EXPECT_DOUBLE_EQ(panel->pages()[0]->x(), -800);
    panel->onSwipe(0); // vertical swipes go back
    EXPECT_EQ(panel->currentPage(), 0);
    advance(700);
    panel->onSwipe(1); // first page: nothing before it
    EXPECT_EQ(panel->currentPage(), 0);
    EXPECT_FALSE(panel->moving());
}

// The preselected tile is on page 0 and the tapped one on page 1, so deselecting has to reach
// across pages. Page 1, tile 2 is course 1 * 3 + 2 = 5.
TEST_F(CourseSelectTest, TappingATileOnAnotherPageMovesTheSelection) {
    saveResult(1, 20000);
    auto panel = open();
    auto pre = LevelItem::selectedItem();
    ASSERT_EQ(pre->level(), 1);
    panel->nextPage();
    advance(700);
    auto tile = panel->pages()[1]->items()[2];
    click(tile);
    EXPECT_FALSE(pre->selected());
    EXPECT_TRUE(tile->selected());
    EXPECT_EQ(LevelItem::selectedItem(), tile);
    EXPECT_EQ(LevelData::selectedLevel->index, 5);
}

TEST_F(CourseSelectTest, TapAnywhereOnATileSelectsIt) {
    // Points of the tile in its own 250 x 250 units: the caption band, the thumbnail's middle,
    // the bottom band and near the corners.
    const std::pair<double, double> points[] = {{125, 15}, {125, 125}, {125, 235}, {5, 60}, {245, 190}};
    auto panel = open();
    for (int tileIndex = 0; tileIndex < 3; ++tileIndex) {
        for (const auto& [lx, ly] : points) {
            SCOPED_TRACE(::testing::Message() << "tile " << tileIndex << " at " << lx << "," << ly);
            // Start from another tile so that every tap has to move the selection.
            const int other = (tileIndex + 1) % 3;
            auto otherTile = panel->pages()[0]->items()[other];
            double ox, oy;
            otherTile->localToGlobal(125, 125, &ox, &oy);
            tapAt(ox, oy);
            // Proves that the first tap landed; otherwise the checks below could pass on a
            // selection that never moved.
            ASSERT_EQ(LevelData::selectedLevel->index, other);
            auto tile = panel->pages()[0]->items()[tileIndex];
            double x, y;
            tile->localToGlobal(lx, ly, &x, &y);
            tapAt(x, y);
            EXPECT_TRUE(tile->selected());
            EXPECT_FALSE(otherTile->selected());
            EXPECT_EQ(LevelItem::selectedItem(), tile);
            EXPECT_EQ(LevelData::selectedLevel->index, tileIndex);
        }
    }
}

TEST_F(CourseSelectTest, TapBesideTheTilesKeepsTheSelection) {
    auto panel = open();
    auto first = panel->pages()[0]->items()[0];
    double x, y;
    // A negative y lies above the tile's top edge, here by 20 of its own units. Course 0 is
    // selected beforehand because nothing was saved.
    first->localToGlobal(125, -20, &x, &y);
    tapAt(x, y);
    EXPECT_TRUE(first->selected());
    EXPECT_EQ(LevelData::selectedLevel->index, 0);
}

TEST_F(CourseSelectTest, TileShowsTimeAndMedalOnlyWithAResult) {
    saveResult(0, 20000);
    auto panel = open();
    auto with = panel->pages()[0]->items()[0];
    auto without = panel->pages()[0]->items()[1];
    ASSERT_TRUE(with->lr);
    EXPECT_FALSE(without->lr);
    // Looks at direct children only; the cast gives null for a child that is not a text field,
    // which is then skipped.
    auto hasText = [](const LevelItemPtr& item, const std::string& text) {
        for (const auto& child : item->children())
            if (auto tf = std::dynamic_pointer_cast<plat::TextField>(child); tf && tf->text() == text) return true;
        return false;
    };
    EXPECT_TRUE(hasText(with, "00:20"));
    EXPECT_TRUE(hasText(with, "Course 0"));
    EXPECT_FALSE(hasText(without, "00:20"));
    // The gold medal's picture sits on the tile's background; no result, no medal.
    EXPECT_EQ(with->bg->numChildren(), 1);
    EXPECT_EQ(without->bg->numChildren(), 0);
}

// Next fills the tank to 100 only from exactly 0; a rest as small as 0.2 is left alone.
TEST_F(CourseSelectTest, NextFillsOnlyAnEmptyTank) {
    const std::pair<double, double> cases[] = {{0, 100}, {0.2, 0.2}, {57, 57}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        Persistent::setGas(before);
        Persistent::saveGas();
        auto panel = open();
        click(panel->btnNext());
        EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_CAR_SELECT);
        EXPECT_DOUBLE_EQ(Persistent::getGas(), after);
        openProgress();
        // After openProgress() the amount has lost its fraction: 0.2 reads as 0, while 100 and 57
        // are unchanged.
        EXPECT_DOUBLE_EQ(Persistent::getGas(), std::trunc(after));
    }
}

TEST_F(CourseSelectTest, BackReturnsToTheMenuAndDragInputLeavesWithThePanel) {
    auto panel = open();
    click(panel->btnBack());
    EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_MAIN);
    // The root outlives the panel, so listeners left on it would still be called for presses on
    // later screens.
    EXPECT_FALSE(root->hasEventListener(plat::MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(root->hasEventListener(plat::MouseEvent::MOUSE_UP));
}

TEST_F(CourseSelectTest, LeavingDuringAPageMoveStopsItsTweens) {
    auto panel = open();
    panel->nextPage();
    advance(300);
    auto page = panel->pages()[1];
    const double x = page->x();
    // Gives up the test's own hold on the panel before the state changes, so that it does not keep
    // the panel alive. The position was read halfway through the move, where a tween still running
    // would shift it.
    panel.reset();
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
    advance(700); // the page outlives its screen here; its tween must not run on
    EXPECT_DOUBLE_EQ(page->x(), x);
}

TEST_F(CourseSelectTest, SwipesPageOnPhonesAndDragsElsewhere) {
    struct Case {
        const char* platform;
        bool touch;
        double dx, dy;
        int from, to;
    };
    const Case cases[] = {
        {"Android", true, -120, 0, 0, 1},  // to the left: the next page
        {"Android", true, 120, 0, 1, 0},   // to the right: back
        {"Android", true, 0, 120, 1, 0},   // a vertical swipe also goes back
        {"Android", true, -20, 0, 0, 0},   // too short for a swipe
        {"Android", false, -120, 0, 0, 0}, // the mouse never swipes, and phones do not drag
        {"iOS", true, -120, 0, 0, 1},
        {"Linux", true, -120, 0, 0, 1},    // a desktop touch screen drags
        {"Linux", false, -120, 0, 0, 1},
        {"Linux", false, 120, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.platform << " touch " << c.touch << " " << c.dx << "," << c.dy);
        // Set before opening, since the gesture mode is expected to match the platform as soon as
        // the panel is there.
        Vrin::setPlatformName(std::string(c.platform));
        auto panel = open();
        EXPECT_EQ(stage->gestureMode(), std::string(c.platform) != "Linux");
        while (panel->currentPage() < c.from) {
            panel->nextPage();
            advance(700);
        }
        // On the empty band between the tiles and the buttons.
        const double x = 400, y = 80;
        stage->pointerDown(x, y, c.touch);
        // The move passes through the halfway point, so a drag of -120 goes 400, 340, 280.
        stage->pointerMove(x + c.dx / 2, y + c.dy / 2);
        stage->pointerUp(x + c.dx, y + c.dy, c.touch);
        EXPECT_EQ(panel->currentPage(), c.to);
        advance(700);
        // Leaving inside the loop checks the clean-up for each platform: gesture mode goes off
        // again and the swipe listener is removed.
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
        EXPECT_FALSE(stage->gestureMode());
        EXPECT_FALSE(root->hasEventListener(plat::TransformGestureEvent::GESTURE_SWIPE));
    }
}
