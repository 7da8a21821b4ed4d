/*
 * Checks the HUD's fuel and speed gauges against the running game, and the texture cache by
 * itself. The tank is static state in Persistent: startRun fills it with its third argument, the
 * HUD's update burns from it each driving frame, and the meter panel shows it. An empty tank
 * pauses the run, refills and lets it go on.
 */
#include "HudFixture.h"

#include "game/RunSession.h"

#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"

TEST(MeterPanelSpeed, WholeKilometresPerHour) {
    // The pairs share one factor, 100 / 22.5, and the result is cut: 0.2 comes to about 0.89 and
    // shows 0.
    const std::pair<double, int> cases[] = {{22.5, 100}, {0.2, 0}, {0, 0}, {45, 200}, {4.5, 20}};
    for (const auto& [speed, kmh] : cases) EXPECT_EQ(MeterPanel::speedKmh(speed), kmh) << speed;
}

class OilTest : public HudTest {
protected:
    Vehicle& vehicle() { return *run->game().getLevel()->getVehicle(); }
};

TEST_F(OilTest, DrivingBurnsByTheMotorSpeedAndTheGaugeShowsWholeLitres) {
    startRun(road(), false, 50.5);
    untilStarted();
    // Standing still burns nothing.
    frames(10);
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 50.5);
    key(Key::UP, true);
    // A tally of its own, lowered frame by frame beside the real tank, so a wrong burn is caught
    // in the frame where it happens.
    double expected = Persistent::getGas();
    for (int i = 0; i < 300; ++i) {
        run->frame();
        // The HUD burns after the run's step, from the motor speed of that step.
        expected -= std::abs(vehicle().motorSpeedPct()) / 50;
        ASSERT_NEAR(Persistent::getGas(), expected, 1e-9) << i;
    }
    EXPECT_LT(Persistent::getGas(), 50.5 - 1);
    // The cast drops the fraction, so 48.7 litres show as "48L".
    EXPECT_EQ(hud->meterPanel()->oilTF()->text(), std::to_string(static_cast<int>(Persistent::getGas())) + "L");
    EXPECT_EQ(hud->meterPanel()->speedTF()->text(), std::to_string(MeterPanel::speedKmh(vehicle().speed())));
    // Without this, a car that never moved would pass the line above with "0" on both sides.
    EXPECT_NE(hud->meterPanel()->speedTF()->text(), "0");
}

TEST_F(OilTest, NothingBurnsBeforeTheStart) {
    startRun(road(), false, 30);
    key(Key::UP, true);
    // Up to the frame of the start signal, whose HUD update is the first that burns.
    for (int i = 0; i < 3000; ++i) {
        run->frame();
        // Leaves before the checks below, because the starting frame may already have burnt fuel.
        if (run->game().hasStarted()) break;
        ASSERT_DOUBLE_EQ(Persistent::getGas(), 30) << i;
        ASSERT_EQ(hud->meterPanel()->speedTF()->text(), "0");
    }
    EXPECT_TRUE(run->game().hasStarted());
}

TEST_F(OilTest, EmptyTankRefillsAndTheRunGoesOnFiveFramesLater) {
    struct Case {
        double litres;
        bool driving;
    };
    // A last drop burnt while driving; an empty tank even with the motor at rest.
    const Case cases[] = {{0.005, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.litres);
        // Five litres outlast the speeding up: below 0.3 a frame burns under 0.006, so 200 frames
        // use less than 1.2.
        startRun(road(), false, c.litres > 0 ? 5 : 0);
        if (c.driving) {
            key(Key::UP, true);
            untilStarted();
            for (int i = 0; i < 200 && std::abs(vehicle().motorSpeedPct()) < 0.3; ++i) run->frame();
            ASSERT_GE(std::abs(vehicle().motorSpeedPct()), 0.3);
            Persistent::setGas(c.litres);
        } else {
            for (int i = 0; i < 3000 && !run->game().hasStarted(); ++i) run->frame();
        }
        // The first driving frame that leaves nothing in the tank.
        for (int i = 0; i < 20 && !run->game().paused(); ++i) run->frame();
        ASSERT_TRUE(run->game().paused());
        EXPECT_DOUBLE_EQ(Persistent::getGas(), Persistent::MAX_GAS);
        EXPECT_EQ(hud->meterPanel()->oilTF()->text(), "100L");
        // The HUD stays bright; no popup.
        EXPECT_EQ(hud->pauseBtn()->alpha, 1);
        EXPECT_FALSE(shownPopup());
        // The run's frame counter goes on during the pause, which lets it measure the delay.
        const int pausedAt = run->frames();
        for (int i = 0; i < 20 && run->game().paused(); ++i) run->frame();
        EXPECT_EQ(run->frames() - pausedAt, IGameHud::REFILL_DELAY);
        EXPECT_FALSE(run->game().paused());
        key(Key::UP, false);
        // Each case starts a run of its own, so this one is taken apart here: the HUD layer comes
        // off the frame first, then the run goes.
        frame->setHudLayer(nullptr);
        run.reset();
    }
}

TEST(TextureCache, OneTexturePerPictureUntilDisposed) {
    auto a = TextureManager::getTexture("btnPause");
    EXPECT_EQ(TextureManager::getTexture("btnPause"), a);
    EXPECT_NE(TextureManager::getTexture("btnReset"), a);
    TextureManager::dispose();
    // The old texture is still held here, so it can be asked for its state and compared with the
    // new one.
    EXPECT_TRUE(a->disposed());
    auto b = TextureManager::getTexture("btnPause");
    EXPECT_NE(b, a);
    EXPECT_FALSE(b->disposed());
    TextureManager::dispose();
}
