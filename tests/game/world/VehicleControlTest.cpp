/*
 * Runs a course headless with scripted controls and compares the vehicle's motor speed and held
 * torque, tick by tick, with recurrences computed in the test. The vehicle tests get their run
 * from startHolding and step it one tick per frame. Expected values read their damping from
 * Config, so tuning must be set before the run starts. The last test feeds turn counts straight to
 * RotationMeasurement.
 */
#include <cmath>

#include "Config.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/vehicle/RotationMeasurement.h"
#include "game/level/vehicle/Vehicle.h"
#include "WorldFixture.h"

using course::flat;
using course::obj;
using course::objects;

class VehicleControlTest : public WorldTest {
protected:
    Vehicle& startHolding(const std::string& script) {
        // The goal stands at x = 100000 while the ground ends at 30000, so a held throttle does
        // not finish the course mid-test.
        start(objects(obj("checkp_1", 0, 40) + obj("goal_1", 100000, 0)), flat(-1000, 30000), script);
        while (!run->game().hasStarted()) run->frame();
        return *run->game().getLevel()->getVehicle();
    }
};

TEST_F(VehicleControlTest, ThrottleDrivesTheMotorSpeedTowardsMinus42) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {{"up", "0 up on\n"}, {"up wins over down", "0 up on\n0 down on\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        Vehicle& v = startHolding(c.script);
        double m = (0 - 1.3) * Config::engineDampning;
        EXPECT_DOUBLE_EQ(v.motorSpeed(), -1.261);
        for (int tick = 1; tick < 400; ++tick) {
            run->frame();
            m = (m - 1.3) * Config::engineDampning;
            ASSERT_NEAR(v.motorSpeed(), m, 1e-9) << tick;
            ASSERT_FLOAT_EQ(v.frontWheelJoint()->GetMotorSpeed(), static_cast<float>(m));
            ASSERT_FLOAT_EQ(v.rearWheelJoint()->GetMotorSpeed(), static_cast<float>(0.9 * m));
        }
        // The speed settles where m = (m - 1.3) * 0.97, which is -1.261 / 0.03, about -42.03.
        // After 400 ticks the remaining gap is 42.03 * 0.97^400, about 0.0002, inside the
        // tolerance.
        EXPECT_NEAR(v.motorSpeed(), -1.261 / 0.03, 1e-3);
        EXPECT_GT(v.motorSpeedPct(), -0.43);
    }
}

TEST_F(VehicleControlTest, ReleasedThrottleDecaysAndTipsTheFrontUp) {
    Vehicle& v = startHolding("0 up on\n100 up off\n");
    while (run->game().getGameTick() < 100) run->frame();
    const double m = v.motorSpeed();
    const double before = v.heldTorque();
    run->frame();
    EXPECT_DOUBLE_EQ(v.motorSpeed(), m * Config::engineDampning);
    // The speed is negative, so its decay is a positive change. For m = -40 the change is 1.2, and
    // -9 * 1.2 + 0.1 * 38.8 is about -6.9, a torque below zero.
    const double change = v.motorSpeed() - m;
    EXPECT_NEAR(v.heldTorque(), before * Config::vehicleRotationDampning - 9 * change - 0.1 * v.motorSpeed(), 1e-9);
    EXPECT_LT(-9 * change - 0.1 * v.motorSpeed(), 0) << "the reaction lifts the front";
}

TEST_F(VehicleControlTest, HeldLeanTorqueBuildsUpToLeanOverOneMinusDamping) {
    useShippedTuning();
    struct Case {
        const char* name;
        std::string script;
        double sign;
    };
    const Case cases[] = {{"left lifts the front", "0 left on\n", -1},
                          {"right tips it down", "0 right on\n", 1},
                          {"left wins over right", "0 left on\n0 right on\n", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.reset();
        resetAll();
        useShippedTuning();
        Vehicle& v = startHolding(c.script);
        ASSERT_GT(v.ticksSinceStickFlip(), 60);
        const double d = Config::vehicleRotationDampning, lean = 50;
        for (int n = 1; n <= 40; ++n) {
            // Sum of the damped leans so far: 50, then 50 + 45 = 95, then 135.5, approaching 500.
            // startHolding has already run the first tick, so the check comes before the frame.
            const double expected = c.sign * lean * (1 - std::pow(d, n)) / (1 - d);
            ASSERT_NEAR(v.heldTorque(), expected, 1e-6) << n;
            run->frame();
        }
    }
}

TEST(RotationMeasurementTurns, RoundsAndDecidesFlips) {
    struct Case {
        double turns;
        int rounded;
        int event; // 1 front, -1 back, 0 none
    };
    // Halves round upwards: -1.5 gives -1 and -2.5 gives -2. Rounding to a full turn does not make
    // a flip by itself: 0.75 rounds to 1 without an event, while 0.8 has one.
    const Case cases[] = {{0.8, 1, 1}, {1.6, 2, 1}, {1.4, 1, 1}, {-1.5, -1, -1}, {-2.5, -2, -1},
                          {0.75, 1, 0}, {0.7, 1, 0},  {0.4, 0, 0},  {-0.8, -1, -1}, {-0.75, -1, 0}};
    for (const Case& c : cases) {
        double adjusted = 0;
        EXPECT_EQ(RotationMeasurement::roundTurns(c.turns, &adjusted), c.rounded) << c.turns;
        const int event = adjusted >= 1 ? 1 : adjusted <= -1 ? -1 : 0;
        EXPECT_EQ(event, c.event) << c.turns;
    }
}
