/*
 * Checks the autopilot's parts without driving a course: the settings text, the input script, the
 * course profile and the choice of keys. The profile and decision tests share the ground from
 * gapAndRamp(), so its lip at 1000 and its ramp from 1200 are built into their expected values;
 * change the shape and those tables change too. decide() keeps counts from one call to the next,
 * so the tests that wait for a reset use a new pilot for each situation.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "game/DriveInputs.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotDrive.h"
#include "game/autopilot/AutopilotParams.h"
#include "game/autopilot/CourseProfile.h"
#include "game/level/creation/CourseLimits.h"
#include "game/autopilot/InputScriptWriter.h"

namespace {

using Poly = CourseProfile::Polygon;

// Flat ground from 0 to 1000 at height 0, a gap to 1200, then a ramp rising to 100 at 1600.
CourseProfile gapAndRamp() {
    return CourseProfile::fromPolygons({
        Poly{{0, -200}, {1000, -200}, {1000, 0}, {0, 0}},
        Poly{{1200, -200}, {1600, -200}, {1600, 100}, {1200, 0}},
    });
}

} // namespace

// The values cover what a text form loses easily: a negative fraction, a zero, and a zone that
// starts below zero. Equality after the round trip means toText() writes them with enough digits.
TEST(AutopilotParams, TextRoundTripsAndBadWordsAreRefused) {
    AutopilotParams p;
    p.topSpeed = 320;
    p.landingBias = -0.05;
    p.airGain = 1.6;
    p.groundGain = 0;
    p.stuckTicks = 90;
    p.zones = {{100, 400, 240}, {-50.5, 20, 140}};
    AutopilotParams back;
    std::string error;
    ASSERT_TRUE(AutopilotParams::parse(p.toText(), &back, &error)) << error;
    EXPECT_EQ(back, p);

    // word is the part of the text that the error message has to name.
    struct Case {
        const char* text;
        const char* word;
    };
    const Case bad[] = {
        {"top=fast", "top=fast"},
        {"speed=3", "speed=3"},
        {"top", "top"},
        {"stuck=0", "stuck=0"},
        {"stuck=2.5", "stuck=2.5"},
        {"zones=1:2", "zones=1:2"},
        {"zones=5:1:100", "zones=5:1:100"}, // ends before it starts
        {"top=nan", "top=nan"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        // Starts from p rather than from defaults, so a parse that fails but still resets or half
        // fills its output shows up below.
        AutopilotParams out = p;
        EXPECT_FALSE(AutopilotParams::parse(c.text, &out, &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.word));
        EXPECT_EQ(out, p); // left as it was
    }
}

TEST(AutopilotParams, TheLowestLimitHoldingXWins) {
    AutopilotParams p;
    p.topSpeed = 400;
    p.zones = {{100, 300, 250}, {200, 400, 150}};
    struct Case {
        double x, speed;
    };
    // A zone holds its start but not its end: 100 is already limited to 250, while 400 is back at
    // the top speed. At 200 both zones hold x, and 150 wins over 250.
    const Case cases[] = {{99, 400}, {100, 250}, {199, 250}, {200, 150}, {300, 150}, {399, 150}, {400, 400}};
    for (const Case& c : cases) EXPECT_EQ(p.speedAt(c.x), c.speed) << "x " << c.x;
}

TEST(InputScriptWriter, WritesChangesOnlyAndReadsBackAsTheSameScript) {
    InputScriptWriter w;
    InputScriptWriter::Keys k;
    // The writer compares with the keys it wrote last, beginning with none held.
    w.keys(0, k); // nothing held yet: nothing to write
    k.up = true;
    w.keys(0, k);
    // The same keys one tick later add no line.
    w.keys(1, k);
    k.left = true;
    w.keys(5, k);
    k.left = false;
    k.right = true;
    w.keys(9, k);
    w.reset(9);
    // Clearing k lets go of up and right in the same call that presses down. Changes within one
    // tick come out in the order up, down, left, right, hence "up off", "down on", "right off" at
    // 12.
    k = {};
    k.down = true;
    w.keys(12, k);
    EXPECT_EQ(w.text(), "0 up on\n5 left on\n9 left off\n9 right on\n9 reset\n12 up off\n12 down on\n12 right off\n");
    DriveInputs in;
    std::string error;
    ASSERT_TRUE(in.parse(w.text(), &error)) << error;
    EXPECT_EQ(in.commands().size(), 8u);
}

// The settings travel in the script's comment header, so the script parser must skip them and
// autopilotParamsFromScript() must find them. One command in the result shows that the header
// added none.
TEST(AutopilotScript, SettingsComeBackFromTheStoredScript) {
    AutopilotSearch::Outcome o;
    o.params.topSpeed = 280;
    o.params.zones = {{10, 20, 30}};
    o.reachedGoal = true;
    o.script = "0 up on\n";
    const std::string text = autopilotScriptText("A01", o);
    DriveInputs in;
    std::string error;
    ASSERT_TRUE(in.parse(text, &error)) << error; // the header is comments only
    EXPECT_EQ(in.commands().size(), 1u);
    AutopilotParams back;
    ASSERT_TRUE(AutopilotParams::parse(autopilotParamsFromScript(text), &back, &error)) << error;
    EXPECT_EQ(back, o.params);
    // An ordinary comment is not taken for settings; a script without them gives an empty text.
    EXPECT_EQ(autopilotParamsFromScript("0 up on\n# a note\n"), "");
}

TEST(AutopilotScript, UnreadableStartSettingsStopTheDriveBeforeAnyRun) {
    AutopilotDriveOptions options;
    // top=400 is readable and lean is not a known setting, so one bad word is enough to refuse the
    // whole text. The run settings are left at their defaults because no run should begin.
    options.params = "top=400 lean=3";
    AutopilotSearch::Outcome o;
    std::string error;
    EXPECT_FALSE(runAutopilot(HeadlessRun::Settings(), options, &o, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("lean=3"));
}

TEST(CourseProfile, HeightsSlopesAndGaps) {
    const CourseProfile p = gapAndRamp();
    struct Case {
        double x;
        double height; // NaN: no ground
    };
    // NaN marks the cases without ground. It is not equal even to itself, so the loop has to ask
    // std::isnan.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Both ends of a piece count as ground: 0, 1000, 1200 and 1600 have a height. On the ramp,
    // 1400 is 200 of 400 units along, so half of 100 gives 50.
    const Case cases[] = {{-10, none}, {0, 0}, {500, 0}, {1000, 0}, {1100, none}, {1200, 0}, {1400, 50}, {1600, 100}, {1700, none}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        if (std::isnan(c.height)) {
            EXPECT_FALSE(p.hasGround(c.x));
        } else {
            ASSERT_TRUE(p.hasGround(c.x));
            EXPECT_NEAR(p.heightAt(c.x), c.height, 1e-6);
        }
    }
    EXPECT_NEAR(p.slopeAt(500), 0, 1e-9);
    EXPECT_NEAR(p.slopeAt(1400), 0.25, 1e-9);
    // A gap gives the same slope as level ground, so only hasGround() tells the two apart.
    EXPECT_EQ(p.slopeAt(1100), 0); // over the gap
}

TEST(CourseProfile, FarOffPiecesDoNotMakeItHuge) {
    // A piece at 2^31, one beyond what a float holds, one that is not a number: the profile stays
    // within the coordinates a course may use, and the near ground keeps its heights.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second piece spans x 500 as well, but its top edge would pass there at about -5, below
    // the real ground at 0. The expected height is therefore 0 whether such a piece is cut short
    // or dropped.
    for (const Poly& far : {Poly{{2147483648.0, -10}, {2147483700.0, -10}, {2147483700.0, 0}},
                            Poly{{-1e39, -10}, {1e39, -10}, {1e39, 0}}, Poly{{nan, 0}, {nan, 1}, {nan, 2}}}) {
        const CourseProfile p = CourseProfile::fromPolygons({Poly{{0, -200}, {1000, -200}, {1000, 0}, {0, 0}}, far});
        EXPECT_GE(p.minX(), -CourseLimits::MAX_COORDINATE);
        // The upper end may go past the limit by one STEP; the lower end may not.
        EXPECT_LE(p.maxX(), CourseLimits::MAX_COORDINATE + CourseProfile::STEP);
        ASSERT_TRUE(p.hasGround(500));
        EXPECT_NEAR(p.heightAt(500), 0, 1e-6);
    }
}

TEST(CourseProfile, AThrowLandsBeyondTheGapOrFindsNoGround) {
    const CourseProfile p = gapAndRamp();
    double x = 0, t = 0;
    // 400 units/s level from the lip: 0.5 s over the gap drops 12.5, so it meets the ramp.
    ASSERT_TRUE(p.firstHit(1000, 20, 400, 0, 100, 3, 0, &x, &t));
    // The fall 20 - 50t² meets the ramp 0.25(400t - 200) at t = 0.55, which is x = 1220. In the
    // slow throw below, 50 units/s would need 4 s to cross the gap and would have dropped 800 by
    // then, far under both pieces.
    EXPECT_GT(x, 1200);
    EXPECT_LT(x, 1260);
    // Slow: drops into the gap and never meets ground.
    EXPECT_FALSE(p.firstHit(1000, 20, 50, 0, 100, 3, 0, &x, &t));
    // Already touching: hits at once.
    ASSERT_TRUE(p.firstHit(500, 10, 300, 0, 100, 3, 26, &x, &t));
    // The start is 10 above the ground and the last argument asks for a clearance of 26, so the
    // throw touches before it moves.
    EXPECT_EQ(t, 0);
}

// What the controller presses, for states it meets in a run.
class AutopilotDecide : public ::testing::Test {
protected:
    // decide() looks at the ground ahead, so the pilot gets its profile before any test body runs.
    // googletest builds a new fixture, and so a new pilot, for each test.
    AutopilotDecide() { pilot.setProfile(gapAndRamp()); }
    static Autopilot::State onFlat() {
        Autopilot::State s;
        s.x = 500;
        s.y = 26;
        s.vx = 300;
        s.frontOnGround = s.rearOnGround = true;
        return s;
    }
    Autopilot pilot;
};

TEST_F(AutopilotDecide, ThrottleBrakeAndLean) {
    struct Case {
        const char* name;
        Autopilot::State s;
        bool up, down, left, right;
    };
    // Each case changes only what it is about; the rest stays as in onFlat().
    auto with = [](auto change) {
        Autopilot::State s = onFlat();
        change(s);
        return s;
    };
    // A positive angle is a dipped front and is answered with left, a negative one with right. In
    // the air the aim is the slope of the landing: 0.25 is about 0.245 rad front up, so a level
    // car already counts as dipped and gets left. At -1.2 it is far past that aim and gets right.
    const Case cases[] = {
        {"level on level ground", onFlat(), true, false, false, false},
        {"front dipped on the ground", with([](auto& s) { s.angle = 0.4; }), true, false, true, false},
        {"front raised on the ground", with([](auto& s) { s.angle = -0.4; }), true, false, false, true},
        {"lean keys locked after a bump", with([](auto& s) { s.angle = 0.4, s.ticksSinceStickFlip = 60; }), true, false, false, false},
        {"already turning back level", with([](auto& s) { s.angle = 0.1, s.angularVelocity = -0.4; }), true, false, false, false},
        // Over the gap, heading for the ramp (slope 0.25, so the car should come down front up).
        {"in the air, level, ramp ahead", with([](auto& s) { s.x = 1050, s.y = 60, s.vx = 400, s.frontOnGround = s.rearOnGround = false; }),
         true, false, true, false},
        {"in the air, front far up", with([](auto& s) { s.x = 1050, s.y = 60, s.vx = 400, s.angle = -1.2, s.frontOnGround = s.rearOnGround = false; }),
         true, false, false, true},
        // A whole turn counts as level.
        {"level after a full turn", with([](auto& s) { s.angle = -2 * 3.14159265358979; }), true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use tick 100, so no time passes between them that could add up to a reset.
        const Autopilot::Decision d = pilot.decide(c.s, 100, true);
        EXPECT_EQ(d.keys.up, c.up);
        EXPECT_EQ(d.keys.down, c.down);
        EXPECT_EQ(d.keys.left, c.left);
        EXPECT_EQ(d.keys.right, c.right);
        EXPECT_FALSE(d.reset);
    }
}

TEST_F(AutopilotDecide, BrakesAboveTheLimitOfTheStretch) {
    AutopilotParams p;
    p.zones = {{400, 600, 200}};
    Autopilot limited(p);
    limited.setProfile(gapAndRamp());
    struct Case {
        double x, vx;
        bool up, down;
    };
    // With the limit at 200 there is a band for coasting: 220 presses neither key, 300 brakes. At
    // x 300 the zone has not begun, so the same 300 units/s keeps the throttle on.
    const Case cases[] = {{300, 300, true, false}, {500, 150, true, false}, {500, 220, false, false}, {500, 300, false, true}};
    for (const Case& c : cases) {
        Autopilot::State s = onFlat();
        s.x = c.x;
        s.vx = c.vx;
        const Autopilot::Decision d = limited.decide(s, 10, true);
        EXPECT_EQ(d.keys.up, c.up) << c.x << " " << c.vx;
        EXPECT_EQ(d.keys.down, c.down) << c.x << " " << c.vx;
    }
}

TEST_F(AutopilotDecide, ResetsWhenStuckOrOnTheRoofButOnlyWhenTheButtonActs) {
    const int stuck = pilot.params().stuckTicks;
    Autopilot::State s = onFlat();
    s.vx = 0;
    int firstReset = -1;
    for (int t = 0; t <= stuck + 5 && firstReset < 0; ++t)
        if (pilot.decide(s, t, true).reset) firstReset = t;
    // The count starts at the first call, on tick 0, and has to exceed stuckTicks: with 90, tick
    // 90 still waits and tick 91 presses reset.
    EXPECT_EQ(firstReset, stuck + 1);
    EXPECT_EQ(pilot.resetsPressed(), 1);
    ASSERT_TRUE(pilot.troubleX().has_value());

    // Making progress: never.
    Autopilot moving;
    moving.setProfile(gapAndRamp());
    for (int t = 0; t < 3 * stuck; ++t) {
        Autopilot::State m = onFlat();
        // Two units a tick is slow but counts as progress, over three times the stuck limit. Only
        // x shows it, as vx is the same in each call.
        m.x = 100 + 2 * t;
        EXPECT_FALSE(moving.decide(m, t, true).reset) << t;
    }
    EXPECT_FALSE(moving.troubleX().has_value());

    // On the roof: well before the progress limit, unless the button cannot act.
    for (bool canReset : {true, false}) {
        Autopilot roof;
        roof.setProfile(gapAndRamp());
        Autopilot::State r = onFlat();
        r.vx = 0;
        // Close to half a turn (3.14), so the car lies on its roof.
        r.angle = 3.0;
        int at = -1;
        for (int t = 0; t < 100 && at < 0; ++t)
            if (roof.decide(r, t, canReset).reset) at = t;
        // Unlike the stuck count, this one acts on reaching its limit: first seen at tick 0, reset
        // at tick ROOF_TICKS. The loop ends at 100, so ROOF_TICKS has to stay below that.
        EXPECT_EQ(at, canReset ? Autopilot::ROOF_TICKS : -1);
    }
}
