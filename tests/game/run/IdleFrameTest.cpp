// A paused run in a window that keeps unchanged frames: once the pause popup stands and the
// camera has come to rest nothing is drawn or presented, while the frame updater goes on
// counting its passes; the popup's button answers at once and the run goes on, drawn.
#include "RunPanelFixture.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "game/Game.h"
#include "platform/display/DisplayObject.h"
#include "ui/GameController.h"
#include "ui/PausePanel.h"
#include "ui/hud/GameHud.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

TEST_F(RunPanelTest, APausedRunIsNotDrawnAgainUntilItsPopupResumesIt) {
    if (!boot()) TORVEX_REQUIRE_ASSETS("the run does not boot");
    frame->setKeepUnchangedFrames(true); // as in a real window
    pickCourseOnFirstPage(0);
    ASSERT_NE(game(), nullptr);
    ASSERT_TRUE(until([this] { return game()->hasStarted(); }, 900));

    // A running run is drawn every frame.
    long drawn = frame->framesDrawn();
    frames(20);
    EXPECT_EQ(frame->framesDrawn() - drawn, 20);

    auto* hud = dynamic_cast<GameHud*>(panel()->hud());
    ASSERT_TRUE(hud);
    const plat::Rect pauseAt = hud->pauseBtn()->getBounds(nullptr);
    tap(pauseAt.x + pauseAt.width / 2, pauseAt.y + pauseAt.height / 2);
    UILayer* layer = TorvexBrovik::uiLayer();
    std::shared_ptr<PausePanel> pause;
    ASSERT_TRUE(until(
        [&] {
            auto sheet = layer->popupScreen();
            if (!sheet || sheet->numChildren() == 0) return false;
            pause = std::dynamic_pointer_cast<PausePanel>(sheet->getChildAt(0));
            return pause && sheet->y() == 0;
        },
        200));
    ASSERT_TRUE(game()->paused());

    // While the popup slides in and the camera eases to the standing car, frames are drawn;
    // then none.
    long lastDrawn = -1;
    int keptInARow = 0;
    ASSERT_TRUE(until(
        [&] {
            keptInARow = frame->framesDrawn() == lastDrawn ? keptInARow + 1 : 0;
            lastDrawn = frame->framesDrawn();
            return keptInARow >= 10;
        },
        600))
        << "the paused run never stands still";
    drawn = frame->framesDrawn();
    const int tick = game()->getGameTick();
    const long steps = app->frameCount();
    int passes = 0;
    Updater::getInstance().delayedCall([&passes] { ++passes; }, 30, this);
    frames(90);
    EXPECT_EQ(app->frameCount() - steps, 90);
    EXPECT_EQ(frame->framesDrawn(), drawn) << "a paused run that stands still is not drawn again";
    EXPECT_EQ(passes, 1) << "delayed calls count the frames that were not drawn";
    EXPECT_EQ(game()->getGameTick(), tick);

    // The resume button answers on the frame it is pressed, and the run goes on, drawn.
    const plat::Rect resumeAt = pause->resumeButton()->getBounds(nullptr);
    tap(resumeAt.x + resumeAt.width / 2, resumeAt.y + resumeAt.height / 2);
    frames(1);
    EXPECT_GT(frame->framesDrawn(), drawn) << "the pressed button is drawn at once";
    ASSERT_TRUE(until([this] { return !game()->paused(); }, 100));
    drawn = frame->framesDrawn();
    frames(20);
    EXPECT_EQ(frame->framesDrawn() - drawn, 20);
    EXPECT_GT(game()->getGameTick(), tick + 10);
    EXPECT_GT(litShare(), 0.95) << "the course is on screen again";
    Updater::getInstance().removeDelayedCalls(this);
}
