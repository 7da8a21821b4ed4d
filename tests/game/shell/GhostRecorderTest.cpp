/*
 * Checks the ghost's recording buffer and its replay. Both use a flat list of ints in which each
 * sample takes three values, x, y and rotation, and covers three ticks, so a sample starts at the
 * index equal to its tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GhostVehicleRecorder.h"

namespace {

GhostVehicleRecorder withData(std::vector<int> values) {
    GhostVehicleRecorder r;
    r.setData(std::make_shared<const std::vector<int>>(std::move(values)));
    return r;
}

// Tick 4 blends samples 0 and 3 by 1/3 + 0.3333: 100 + 30 * 0.6666 = 119.999. Ticks before 3 show
// the first sample as it is. An all-zero sample counts as missing and hides the ghost wherever
// either end of the blend needs it, so tick 11 gives no pose.
TEST(GhostRecorderTest, ReplayInterpolatesTwoTicksBehind) {
    // samples at ticks 0, 3, 6 (missing), 9, 12
    auto r = withData({100, 50, 0, 130, 80, 30, 0, 0, 0, 160, 90, 60, 190, 95, 90});
    struct {
        int tick;
        bool placed;
        double x;
    } cases[] = {{0, true, 100}, {2, true, 100}, {3, true, 109.999}, {4, true, 119.999}, {5, true, 129.999},
                 {6, false, 0},  {11, false, 0}, {12, true, 169.999}, {15, false, 0} /* past the end */};
    for (auto c : cases) {
        auto pose = r.replay(c.tick);
        ASSERT_EQ(pose.has_value(), c.placed) << c.tick;
        if (!pose) continue;
        EXPECT_NEAR(pose->x, c.x, 1e-9) << c.tick;
        EXPECT_EQ(pose->z, 0);
    }
    EXPECT_NEAR(r.replay(4)->y, 50 + 30 * (1 / 3.0 + 0.3333), 1e-9);
    EXPECT_NEAR(r.replay(5)->rotationZ, 30 * (2 / 3.0 + 0.3333), 1e-9);
}

TEST(GhostRecorderTest, SampleCutShortByTheEndIsNotRead) {
    auto r = withData({100, 50, 0, 130});
    EXPECT_FALSE(r.replay(3).has_value());
    // An empty list still counts as data, so a caller cannot take hasData to mean that replay will
    // give a pose.
    EXPECT_TRUE(withData({}).hasData());
    EXPECT_FALSE(withData({}).replay(0).has_value());
    EXPECT_FALSE(GhostVehicleRecorder().replay(0).has_value());
}

// A tick at or past the end grows the list to tick + 25, so 27 gives 52. A tick just inside it,
// such as 24 of 25, only extends it to fit its three values, giving 27.
TEST(GhostRecorderTest, RecordingGrowsByTheRule) {
    GhostVehicleRecorder r;
    const std::vector<int>& rec = r.getNewData();
    EXPECT_TRUE(rec.empty());
    struct {
        int tick;
        size_t length;
    } steps[] = {{0, 25}, {1, 25}, {21, 25}, {24, 27}, {27, 52}, {51, 54}};
    for (auto s : steps) {
        r.record(s.tick + 1, 2, 3, s.tick);
        EXPECT_EQ(rec.size(), s.length) << s.tick;
    }
    EXPECT_EQ(rec[24], 25);
    r.record(5, 5, 5, 9999);
    EXPECT_EQ(rec.size(), 9999u + 25);
    r.record(5, 5, 5, 10002);
    EXPECT_EQ(rec.size(), 9999u + 25);
}

} // namespace
