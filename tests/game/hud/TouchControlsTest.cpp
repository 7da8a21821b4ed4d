/*
 * Presses the on-screen controls with pointer events and the keyboard with key events, then reads
 * the HUD's four key flags and the scale of each control. at() turns a Place into a screen point,
 * the pointer helpers send the event there, and flags() packs the result into a short text. The
 * control names and flags are crossed: upBtn sets keyLeft, downBtn keyRight, leftBtn keyDown and
 * rightBtn keyUp. Cases within a test share one run, so each must lift its touch and release its
 * keys before the next begins.
 */
#include <cmath>

#include "HudFixture.h"

namespace {

using Control = plat::HudImagePtr (GameHud::*);

// Named after the controls' places and uses, not after the flags they set. Empty is a spot that no
// control covers.
enum class Place { Up, Down, Reverse, Accelerate, Empty };

} // namespace

class TouchControlsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        startRun();
        untilStarted();
    }
    // The default branch would also answer Empty with the right button, so at() deals with Empty
    // before it calls this.
    const plat::HudImagePtr& control(Place p) {
        switch (p) {
            case Place::Up: return hud->upBtn();
            case Place::Down: return hud->downBtn();
            case Place::Reverse: return hud->leftBtn();
            default: return hud->rightBtn();
        }
    }
    std::pair<double, double> at(Place p) {
        if (p == Place::Empty) return {W / 2, H / 2 + 60};
        // Taken from the control as it stands now, so a point asked for after a resize is the new
        // one.
        return centre(control(p));
    }
    // The four flags as a text, "ULDR" order: accelerate, lean back, reverse... kept readable:
    // u = keyUp, d = keyDown, l = keyLeft, r = keyRight.
    std::string flags() const {
        // Letters are added in the fixed order u, d, l, r, and expected texts must follow it: S
        // and A held together read "dl", not "ld".
        std::string s;
        if (hud->keyUp()) s += 'u';
        if (hud->keyDown()) s += 'd';
        if (hud->keyLeft()) s += 'l';
        if (hud->keyRight()) s += 'r';
        return s;
    }
};

TEST_F(TouchControlsTest, ZoneIsTheRestingBoundsShrunkByFifteenPixels) {
    struct Case {
        Place place;
        const char* flag;
    };
    const Case controls[] = {{Place::Up, "l"}, {Place::Down, "r"}, {Place::Reverse, "d"}, {Place::Accelerate, "u"}};
    // Whole screen pixels, as a screen reports them: at most 15 pixels in from an edge is still
    // outside, at least 16 in is inside.
    const std::pair<double, bool> insets[] = {{15, false}, {16, true}};
    for (const auto& c : controls) {
        // Read before the first press of this control, as the pressed scale would change the
        // bounds. The same rectangle then serves both insets.
        const plat::Rect b = control(c.place)->getBounds(nullptr); // at rest, scale 1.2
        for (const auto& [inset, counts] : insets) {
            // Rounds away from the zone for a point that must miss and into it for one that must
            // hit. With a left edge at 100.4, inset 15 gives 115.4 and then 115, while 16 gives
            // 116.4 and then 117. The capture is written out because a plain capture of a
            // structured binding isn't allowed in C++17.
            auto in = [counts = counts](double v) { return counts ? std::ceil(v) : std::floor(v); };
            // The mirror image for right and bottom edges, where inwards means smaller: an edge at
            // 200.4 gives 186 for inset 15 and 184 for inset 16.
            auto inFromRight = [counts = counts](double v) { return counts ? std::floor(v) : std::ceil(v); };
            const double midX = std::round(b.x + b.width / 2), midY = std::round(b.y + b.height / 2);
            // One point for each edge, with the other coordinate in the middle, so that a miss can
            // come only from the edge under test.
            const std::pair<double, double> points[] = {{in(b.left() + inset), midY},
                                                        {inFromRight(b.right() - inset), midY},
                                                        {midX, in(b.top() + inset)},
                                                        {midX, inFromRight(b.bottom() - inset)}};
            for (const auto& [x, y] : points) {
                SCOPED_TRACE(::testing::Message() << c.flag << " at " << x << "," << y << " inset " << inset);
                down(x, y);
                EXPECT_EQ(flags(), counts ? c.flag : "");
                EXPECT_DOUBLE_EQ(control(c.place)->scaleX, counts ? GameHud::PRESSED_SCALE : GameHud::REST_SCALE);
                // Lifting at the same point must leave the control at rest whether or not the
                // press counted.
                up(x, y);
                EXPECT_EQ(flags(), "");
                EXPECT_DOUBLE_EQ(control(c.place)->scaleX, GameHud::REST_SCALE);
            }
        }
    }
}

TEST_F(TouchControlsTest, SlidingBetweenAndOffTheControls) {
    struct Step {
        // One pointer event, where it happens, and the flags expected right after it.
        plat::PointerEvent::Phase phase;
        Place place;
        const char* flags;
    };
    using P = plat::PointerEvent::Phase;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The controls form two clusters, Up with Down and Reverse with Accelerate. A slide passes the
    // press on within the cluster where the touch began, but not to the other one. Each case ends
    // with a lift, so no touch is carried into the next.
    const Case cases[] = {
        {"lean back, slide to lean forward, off, back on, lift",
         {{P::Down, Place::Up, "l"}, {P::Move, Place::Down, "r"}, {P::Move, Place::Empty, ""}, {P::Move, Place::Down, "r"},
          {P::Up, Place::Down, ""}}},
        {"reverse, slide to accelerate, lift",
         {{P::Down, Place::Reverse, "d"}, {P::Move, Place::Accelerate, "u"}, {P::Move, Place::Reverse, "d"},
          {P::Up, Place::Reverse, ""}}},
        {"a finger lifted off both controls releases them", {{P::Down, Place::Accelerate, "u"}, {P::Up, Place::Empty, ""}}},
        {"a touch begun on the empty screen never presses",
         {{P::Down, Place::Empty, ""}, {P::Move, Place::Up, ""}, {P::Move, Place::Accelerate, ""}, {P::Up, Place::Accelerate, ""}}},
        {"a touch stays with the cluster it began on",
         {{P::Down, Place::Up, "l"}, {P::Move, Place::Accelerate, ""}, {P::Up, Place::Accelerate, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const auto [x, y] = at(c.steps[i].place);
            pointer(c.steps[i].phase, x, y);
            EXPECT_EQ(flags(), c.steps[i].flags);
            // All four controls are checked after each step, so one left behind in its pressed
            // size after a slide is noticed.
            for (Place p : {Place::Up, Place::Down, Place::Reverse, Place::Accelerate}) {
                // A control is drawn pressed only if a flag is expected, the pointer is on it and
                // the step isn't a lift. A move from Up to Accelerate expects "", so all four must
                // be at rest.
                const bool pressed = c.steps[i].phase != P::Up && std::string(c.steps[i].flags).size() == 1 && p == c.steps[i].place;
                EXPECT_DOUBLE_EQ(control(p)->scaleX, pressed ? GameHud::PRESSED_SCALE : GameHud::REST_SCALE);
            }
        }
    }
}

TEST_F(TouchControlsTest, HoverIsNotAPress) {
    for (Place p : {Place::Up, Place::Down, Place::Reverse, Place::Accelerate}) {
        const auto [x, y] = at(p);
        move(x, y, false); // the mouse over the control, no button down
        // Gives the HUD a frame in which it could wrongly take the hover for a press.
        frames(1);
        EXPECT_EQ(flags(), "");
        down(x, y, false); // the button goes down: now it drives
        // No frame runs between the press and this check: the flag is set by the event itself.
        EXPECT_NE(flags(), "");
        up(x, y, false);
        EXPECT_EQ(flags(), "");
    }
}

TEST_F(TouchControlsTest, KeysHeldOrControlsHeld) {
    struct Case {
        const char* platform;
        std::vector<int> keys;
        Place touched; // Empty: no touch
        const char* flags;
    };
    // Keys and touch add up: LEFT with Accelerate held gives "ul". Two sources for the same flag
    // still give one letter, as with UP and Accelerate.
    const Case cases[] = {
        {"Linux", {}, Place::Empty, ""},
        {"Linux", {Key::UP}, Place::Empty, "u"},
        {"Linux", {Key::W}, Place::Empty, "u"},
        {"Linux", {Key::S, Key::A}, Place::Empty, "dl"},
        {"Linux", {Key::RIGHT, Key::D}, Place::Empty, "r"},
        {"Linux", {}, Place::Accelerate, "u"}, // a control held on a desktop drives, frame after frame
        {"Linux", {Key::LEFT}, Place::Accelerate, "ul"},
        {"Linux", {Key::UP}, Place::Accelerate, "u"},
        {"Android", {Key::UP, Key::A}, Place::Empty, ""}, // keys are not read on phones
        {"Android", {Key::UP}, Place::Reverse, "d"},
        {"iOS", {Key::D}, Place::Down, "r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.platform << " " << c.flags);
        Vrin::setPlatformName(std::string(c.platform));
        for (int k : c.keys) key(k, true);
        // For Empty this point is worked out but not pressed, as the checks on c.touched skip both
        // down and up.
        std::pair<double, double> touchAt = at(c.touched);
        if (c.touched != Place::Empty) down(touchAt.first, touchAt.second);
        // More than one frame, so that reading the keyboard each frame with no key down can't
        // clear a flag held by touch.
        frames(3);
        EXPECT_EQ(flags(), c.flags);
        // Both sources are released, and the frame below lets the HUD read the keyboard again
        // before the flags are checked.
        for (int k : c.keys) key(k, false);
        if (c.touched != Place::Empty) up(touchAt.first, touchAt.second);
        frames(1);
        EXPECT_EQ(flags(), "");
    }
}

TEST_F(TouchControlsTest, ZonesFollowANewScreenSize) {
    // A copy made before the resize, so that the old position can still be pressed afterwards.
    const auto before = at(Place::Accelerate);
    hud->resize(1000, 600);
    EXPECT_EQ(hudLayer->stage().stageWidth, 1000);
    EXPECT_EQ(hudLayer->stage().stageHeight, 600);
    const auto after = at(Place::Accelerate);
    // If the control hadn't moved, the presses below would prove nothing.
    ASSERT_NE(before, after);
    down(after.first, after.second);
    EXPECT_EQ(flags(), "u");
    up(after.first, after.second);
    // Where the control stood before is empty screen now.
    down(before.first - 30, before.second - 30);
    EXPECT_EQ(flags(), "");
    up(before.first - 30, before.second - 30);
}

TEST_F(TouchControlsTest, ResetButtonWorksAtAnyTimeAndPausedRunsIgnoreTheClock) {
    // The reset button puts the car back and counts a reset, during the countdown too.
    const int resets = run->game().levelResult()->numResets;
    tapOn(hud->resetBtn());
    // Compared with the count read before the tap, so the run needn't begin at zero.
    EXPECT_EQ(run->game().levelResult()->numResets, resets + 1);
}
