#include "HudFixture.h"

#include "ui/PausePanel.h"

class CountDownTest : public HudTest {
protected:
    // Frames until the countdown text is made; returns the frame count of that pass.
    int untilDigits() {
        for (int i = 0; i < 3000 && !hud->countDownText(); ++i) run->frame();
        EXPECT_TRUE(hud->countDownText());
        return run->frames() - 1;
    }
    std::vector<double> alphas() {
        return {hud->meterPanel()->alpha, hud->resetBtn()->alpha, hud->pauseBtn()->alpha, hud->timeTf()->alpha,
                hud->upBtn()->alpha,      hud->downBtn()->alpha,  hud->leftBtn()->alpha,  hud->rightBtn()->alpha};
    }
};

TEST_F(CountDownTest, DigitsAndBlipsAtTheirFrames) {
    startRun();
    const int start = untilDigits();
    // The run's own countdown moves 21 ms a frame from 3000: each digit falls in with a blip in
    // the first frame whose whole seconds left differ; the start signal blips with 0.
    struct Case {
        int frame; // after the countdown began
        const char* digit;
    };
    const Case cases[] = {{1, "3"}, {47, "3"}, {48, "2"}, {95, "2"}, {96, "1"}, {142, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        while (run->frames() - 1 < start + c.frame) run->frame();
        ASSERT_TRUE(hud->countDownText());
        EXPECT_EQ(hud->countDownText()->text(), c.digit);
    }
    run->frame();
    EXPECT_FALSE(hud->countDownText());
    EXPECT_TRUE(run->game().hasStarted());
    const std::vector<std::pair<int, int>> expected = {{start + 1, 3}, {start + 48, 2}, {start + 96, 1}, {start + 143, 0}};
    EXPECT_EQ(blips, expected);
    // Every control is bright from the start signal on.
    for (double a : alphas()) EXPECT_EQ(a, 1);
}

TEST_F(CountDownTest, DigitFallsFromAboveTheScreenToItsMiddle) {
    startRun();
    const int start = untilDigits();
    while (run->frames() - 1 < start + 1) run->frame();
    const auto& digit = hud->countDownText();
    EXPECT_DOUBLE_EQ(digit->x, W / 2);
    EXPECT_LT(digit->y, 0);
    frames(45); // the fall takes 0.9 s at 48 frames a second
    EXPECT_NEAR(digit->y, H / 2, 0.5);
}

TEST_F(CountDownTest, ClockAndControlsDimUntilTheStart) {
    startRun();
    frames(5);
    // Loading: the touch controls show, the rest is dimmed.
    EXPECT_EQ(alphas(), (std::vector<double>{0.01, 0.01, 0.01, 0.01, 1, 1, 1, 1}));
    EXPECT_EQ(hud->timeTf()->text(), "");
    untilDigits();
    EXPECT_EQ(hud->timeTf()->text(), "00:00");
}

TEST_F(CountDownTest, PauseDuringTheCountdownHoldsTheDigitsAndResumeBrightensEverything) {
    startRun();
    const int start = untilDigits();
    while (run->frames() - 1 < start + 60) run->frame();
    const int left = run->game().getTimeUntilStart();
    tapOn(hud->pauseBtn());
    EXPECT_TRUE(run->game().paused());
    frames(2);
    EXPECT_FALSE(shownPopup()); // booked between frames: it comes in the third
    frames(1);
    auto popup = std::dynamic_pointer_cast<PausePanel>(shownPopup());
    ASSERT_TRUE(popup);
    frames(40); // the sheet slides in
    EXPECT_EQ(run->game().getTimeUntilStart(), left);
    EXPECT_EQ(hud->countDownText()->text(), "2");
    tapOn(popup->resumeButton());
    frames(30); // and out again
    EXPECT_FALSE(run->game().paused());
    EXPECT_FALSE(shownPopup());
    for (double a : alphas()) EXPECT_EQ(a, 1);
    ASSERT_TRUE(hud->countDownText());
    // The digits carry on from where they stood.
    while (run->game().getTimeUntilStart() > 1000) run->frame();
    EXPECT_EQ(hud->countDownText()->text(), "1");
}

TEST_F(CountDownTest, FirstPlayIntroTakesSixTapsBeforeTheDigits) {
    startRun(road(), true);
    for (int i = 0; i < 3000 && !hud->introSprite(); ++i) run->frame();
    ASSERT_TRUE(hud->introSprite());
    EXPECT_TRUE(run->game().paused());
    for (double a : alphas()) EXPECT_EQ(a, 1);
    struct Step {
        const char* picture;
        bool pulses;
    };
    const Step steps[] = {{"intro_forword_run", true}, {"intro_back_run", true}, {"intro_forword_lean", true},
                          {"intro_back_lean", true},   {"intro_reset", true},    {"go", false}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(steps[i].picture);
        EXPECT_EQ(hud->introStep(), i + 1);
        auto layerNow = hud->introSprite();
        ASSERT_TRUE(layerNow);
        // The step's picture is in the layer; steps 1 to 5 pulse about the hand.
        bool hasPicture = false, hasGroup = false;
        std::function<void(const plat::HudObjectPtr&)> walk = [&](const plat::HudObjectPtr& o) {
            if (auto img = std::dynamic_pointer_cast<plat::HudImage>(o))
                hasPicture |= img->texture() == TextureManager::getTexture(steps[i].picture);
            if (auto s = std::dynamic_pointer_cast<plat::HudSprite>(o)) {
                hasGroup |= s->name == "tweenSprite";
                for (const auto& c : s->children()) walk(c);
            }
        };
        walk(layerNow);
        EXPECT_TRUE(hasPicture);
        EXPECT_EQ(hasGroup, steps[i].pulses);
        frames(10);
        EXPECT_TRUE(run->game().paused());
        EXPECT_EQ(run->game().getTimeUntilStart(), 3000);
        // A finger that only moves does not go on; a new touch anywhere does.
        move(100, 100);
        EXPECT_EQ(hud->introStep(), i + 1);
        tap(i * 100 + 50, 200);
    }
    EXPECT_EQ(hud->introStep(), 7);
    EXPECT_FALSE(hud->introSprite());
    EXPECT_EQ(Persistent::getPlayerProfile().getString("firstplay"), "f");
    EXPECT_FALSE(run->game().paused());
    ASSERT_TRUE(hud->countDownText());
    run->frame();
    EXPECT_EQ(hud->countDownText()->text(), "3");
    EXPECT_EQ(blips.front().second, 3);
}

TEST_F(CountDownTest, IntroPulseGoesOneThenNineTenthsThenElevenTenths) {
    startRun(road(), true);
    for (int i = 0; i < 3000 && !hud->introSprite(); ++i) run->frame();
    std::shared_ptr<plat::HudSprite> group;
    for (const auto& c : hud->introSprite()->children())
        if (c->name == "tweenSprite") group = std::static_pointer_cast<plat::HudSprite>(c);
    ASSERT_TRUE(group);
    const double expected[] = {0.9, 1.1, 0.9, 1.1};
    for (double s : expected) {
        frames(24); // half a second at 48 frames a second
        EXPECT_NEAR(group->scaleX, s, 0.01);
        EXPECT_NEAR(group->scaleY, s, 0.01);
    }
}

TEST_F(CountDownTest, FirstPlayFlagDecidesTheIntro) {
    struct Case {
        const char* stored; // null: absent
        bool intro;
    };
    const Case cases[] = {{nullptr, true}, {"t", true}, {"x", true}, {"f", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        startRun();
        auto& profile = Persistent::getPlayerProfile();
        if (c.stored)
            profile.setValue("firstplay", c.stored);
        else
            profile.setValue("firstplay", nullptr);
        for (int i = 0; i < 3000 && !hud->introSprite() && !hud->countDownText(); ++i) run->frame();
        EXPECT_EQ(static_cast<bool>(hud->introSprite()), c.intro);
        EXPECT_EQ(static_cast<bool>(hud->countDownText()), !c.intro);
        frame->setHudLayer(nullptr);
        run.reset();
    }
}
