/*
 * Checks how gas is refilled over time and how the gauge shows it. A gauge registers with the
 * recovery when it is constructed; a timer tick then turns the time since a stored start into
 * whole litres, saves them and updates the countdown. The tests move the manual clock and call the
 * tick themselves, and the first tick below a full tank only starts the period. Gas, stored start
 * and observer list are shared state, so the order of gauge, tick and clock matters.
 */
#include "ScreensFixture.h"

#include "cn/Quenzel/RecoverObserver.h"
#include "platform/storage/SharedObject.h"
#include "ui/OilMeter.h"

class OilEconomyTest : public ScreensFixture {
protected:
    void tick() { Vrin::instance().onRecoverTimer(); }
    // Reads the start of the running period straight from the storage; a missing or non-numeric
    // entry counts as 0, the same as no period.
    double storedStart() {
        auto& data = Vrin::storage().data();
        auto it = data.find("recover_Gas_start_at");
        return it == data.end() || !it->is_number() ? 0 : it->get<double>();
    }
};

TEST_F(OilEconomyTest, GaugeShowsWholeLitresAndTheRefillHintBelowFull) {
    struct Case {
        double oil;
        const char* label;
        bool hint;
    };
    // Litres are cut, not rounded: 99.99 shows as 99L and still counts as below full, so the hint
    // stays.
    const Case cases[] = {{57.9, "57L", true}, {100, "100L", false}, {0, "0L", true}, {99.99, "99L", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oil);
        Persistent::setGas(c.oil);
        OilMeter meter(c.oil, Persistent::MAX_GAS);
        EXPECT_EQ(meter.oilTF()->text(), c.label);
        EXPECT_FALSE(meter.increasedTF()->visible()); // hidden until the first update
        meter.updateWaitTime("00:42");
        meter.update(c.oil, Persistent::MAX_GAS);
        EXPECT_EQ(meter.oilTF()->text(), c.label);
        EXPECT_EQ(meter.increasedTF()->visible(), c.hint);
        EXPECT_EQ(meter.arrowUpBMP()->visible(), c.hint);
        EXPECT_EQ(meter.waitTimeTF()->text(), c.hint ? "00:42" : "");
    }
}

TEST_F(OilEconomyTest, FillStaysInsideTheGaugeFrame) {
    const std::pair<double, double> cases[] = {{50, 0.5}, {100, 1}, {130, 1}, {-5, 0}, {0, 0}};
    for (const auto& [oil, ratio] : cases) EXPECT_DOUBLE_EQ(OilMeter::fillRatio(oil, 100), ratio) << oil;
    // A maximum of zero gives an empty gauge instead of a division by zero.
    EXPECT_DOUBLE_EQ(OilMeter::fillRatio(10, 0), 0);

    // Above the maximum the fill covers exactly what a full tank covers.
    OilMeter full(100, 100), over(150, 100);
    over.update(150, 100);
    advance(700);
    auto a = full.oilUI()->getBounds(&full), b = over.oilUI()->getBounds(&over);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_DOUBLE_EQ(a.height, b.height);
}

TEST_F(OilEconomyTest, OneLitrePerWholeMinute) {
    Persistent::setGas(50);
    OilMeter meter(50, 100);
    tick(); // the period starts now
    const double start = storedStart();
    EXPECT_GT(start, 0);
    struct Step {
        double advanceMs;
        double gas;
        const char* countdown;
    };
    // After 18 s, 42 s remain. Another 41,999 ms leaves 1 ms, which shows as 00:00 without a
    // credit; that last millisecond brings litre 51. Then 59 s and 121 s add up to three whole
    // minutes, so 51 becomes 54.
    const Step steps[] = {{18'000, 50, "00:42"}, {41'999, 50, "00:00"}, {1, 51, ""}, {59'000, 51, "00:01"},
                          {121'000, 54, ""}};
    for (const auto& s : steps) {
        clock.advance(s.advanceMs);
        tick();
        EXPECT_DOUBLE_EQ(Persistent::getGas(), s.gas) << s.advanceMs;
        EXPECT_EQ(meter.waitTimeTF()->text(), s.countdown) << s.advanceMs;
    }
    // Credited litres are saved at once.
    openProgress();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 54);
}

TEST_F(OilEconomyTest, FullTankClearsTheStoredStartAndCapsAtTheMaximum) {
    Persistent::setGas(98);
    OilMeter meter(98, 100);
    tick();
    // Three whole minutes would make 101 litres from 98, so the cap at 100 is what is tested.
    clock.advance(3 * 60'000 + 4'000);
    tick();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 100);
    EXPECT_EQ(storedStart(), 0);
    advance(700);
    EXPECT_EQ(meter.oilTF()->text(), "100L");
    EXPECT_FALSE(meter.increasedTF()->visible());
}

TEST_F(OilEconomyTest, MinutesWhileClosedAreCreditedAfterARestart) {
    Persistent::setGas(10);
    Persistent::saveGas();
    {
        // The inner scope destroys the gauge, which takes it off the observer list, while the
        // stored start stays behind for the next session.
        OilMeter meter(10, 100);
        tick();
    }
    EXPECT_EQ(Vrin::numRecoverObservers(), 0u);
    // The app is closed for ten and a half minutes.
    persistent.reset();
    clock.advance(10 * 60'000 + 30'000);
    // The reset drops the clock and the folder, so both must be set again before the progress is
    // opened.
    Vrin::resetForTests();
    Vrin::setClock(&clock);
    Vrin::setStorageFolder(dir.string());
    openProgress();
    // Opening the progress credits nothing by itself; the tick with a registered gauge does, and
    // the odd half minute gives no litre.
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 10);
    OilMeter meter(Persistent::getGas(), 100);
    tick();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 20);
    openProgress();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 20);
}

TEST_F(OilEconomyTest, TwoGaugesCreditAMinuteOnce) {
    Persistent::setGas(40);
    OilMeter layerGauge(40, 100), popupGauge(40, 100);
    tick();
    clock.advance(60'500);
    tick();
    EXPECT_DOUBLE_EQ(Persistent::getGas(), 41);
    // One gauge takes the credit and blanks its countdown; the other, told in the same tick,
    // already finds a new period with a full minute left. A second credit would give 42.
    EXPECT_EQ(layerGauge.waitTimeTF()->text(), "");
    EXPECT_EQ(popupGauge.waitTimeTF()->text(), "01:00");
}

TEST_F(OilEconomyTest, GaugeLeavesTheRecoveryWhenItLeavesTheStage) {
    auto meter = std::make_shared<OilMeter>(50, 100);
    stage->addChild(meter);
    EXPECT_EQ(Vrin::numRecoverObservers(), 1u);
    stage->removeChild(meter);
    EXPECT_EQ(Vrin::numRecoverObservers(), 0u);
    stage->addChild(meter); // not registered again
    EXPECT_EQ(Vrin::numRecoverObservers(), 0u);
}
