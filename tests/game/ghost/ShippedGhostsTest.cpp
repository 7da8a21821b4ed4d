// The built-in ghost runs as the game ships them: one faithful run of every course.
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelRecords.h"
#include "game/Game.h"
#include "game/GhostVehicleRecorder.h"
#include "game/HeadlessRun.h"
#include "ShippedGhosts.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

namespace {

const char* const COURSES[] = {"D05", "C02", "C04", "A02", "D04", "B04", "D02", "D01", "B03",
                               "C01", "B01", "A04", "A01", "A03", "D03", "B02", "C03", "B05"};

// How far the vehicle moves between two samples (three physics steps) at most; a larger jump
// is a reset. The physics moves a body by at most 20 world units a step, plus 2 of contact
// correction; a hard landing turns the vehicle by up to about 65 degrees.
constexpr int MAX_STEP_X = 66, MAX_STEP_Y = 66, MAX_STEP_ROTATION = 90;

struct Sample {
    int tick, x, y, rotation;
};

class ShippedGhostsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        Config::resetForTests();
        LevelData::resetForTests();
        Debug::enabled = false;
        std::string why;
        if (!ShippedGhosts::load(&why)) TORVEX_REQUIRE_ASSETS(why);
    }
    void TearDown() override {
        Config::resetForTests();
        LevelData::resetForTests();
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        Debug::enabled = true;
    }
};

TEST_F(ShippedGhostsTest, EveryCourseHasOneFaithfulRun) {
    for (const char* id : COURSES) {
        SCOPED_TRACE(id);
        const LevelData::Recording row = LevelData::getBundledRecording(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row, LevelData::getBundledRecording(id)) << "every run gets the same vector";
        const std::vector<int>& v = *row;
        ShippedGhosts::Course course;
        std::string why;
        ASSERT_TRUE(ShippedGhosts::course(id, &course, &why)) << why;

        // The samples, up to the last one with an x.
        int last = -1;
        for (size_t t = 0; t + 2 < v.size(); t += 3)
            if (v[t] != 0) last = static_cast<int>(t);
        ASSERT_GE(last, 0);
        EXPECT_LT(last, GhostVehicleRecorder::MAX_TICKS);
        // The replay's invariant, and the length the recorder's growth gives that last tick.
        for (size_t k = v.size() >= 2 ? v.size() - 2 : 0; k < v.size(); ++k)
            if (k % 3 == 0) {
                EXPECT_EQ(v[k], 0) << "an x in slot " << k << " of " << v.size();
            }
        const size_t expected = last % 27 == 24 ? last + 3 : 27 * (last / 27) + 25;
        EXPECT_EQ(v.size(), expected);
        for (size_t k = last + 3; k < v.size(); ++k) EXPECT_EQ(v[k], 0) << "zero tail slot " << k;

        std::vector<Sample> samples;
        for (int t = 0; t <= last; t += 3) {
            if (v[t] != 0) {
                samples.push_back({t, v[t], v[t + 1], v[t + 2]});
                continue;
            }
            // x = 0 only where the vehicle crossed it.
            const bool crossing = t >= 3 && std::abs(v[t - 3]) <= MAX_STEP_X && std::abs(v[t + 3]) <= MAX_STEP_X;
            EXPECT_TRUE(crossing) << "no sample at tick " << t;
        }

        // It starts where the vehicle rests at the start checkpoint.
        EXPECT_EQ(samples.front().tick, 0);
        EXPECT_LE(std::abs(samples.front().x - course.startX), 37.2);
        EXPECT_GE(course.startY - samples.front().y, 8);
        EXPECT_LE(course.startY - samples.front().y, 86.5);
        EXPECT_GE(samples.front().rotation, -15);
        EXPECT_LE(samples.front().rotation, 5);

        // It passes the goal.
        bool passed = false;
        for (const Sample& s : samples) passed = passed || s.x > course.goalX;
        EXPECT_TRUE(passed) << "the run never passes the goal at x = " << course.goalX;

        // One continuous run: small steps, except right after a reset to a checkpoint.
        for (size_t i = 1; i < samples.size(); ++i) {
            const Sample &a = samples[i - 1], &b = samples[i];
            const int ticks = b.tick - a.tick; // 6 across an x = 0 crossing
            const int scale = ticks / 3;
            if (std::abs(b.x - a.x) <= MAX_STEP_X * scale && std::abs(b.y - a.y) <= MAX_STEP_Y * scale &&
                std::abs(b.rotation - a.rotation) <= MAX_STEP_ROTATION * scale)
                continue;
            bool reset = false;
            for (auto [cx, cy] : course.checkpoints)
                reset = reset || (std::abs(b.x - cx) <= 1.2 && cy - b.y >= 0 && cy - b.y <= 4 && std::abs(b.rotation) <= 8);
            EXPECT_TRUE(reset) << "a jump from tick " << a.tick << " (" << a.x << ", " << a.y << ", " << a.rotation << ") to tick "
                               << b.tick << " (" << b.x << ", " << b.y << ", " << b.rotation << ")";
        }
    }
}

TEST_F(ShippedGhostsTest, IdentifiersAreComparedExactly) {
    for (const char* other : {"a01", "d05", "A1", "A05", "B06", "D05 ", "", "level_A01"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(LevelData::getBundledRecording(other), nullptr);
    }
}

// The ghost is the stored run itself: the driver replaying it records the same samples, and
// the run's ghost starts on the first of them.
TEST_F(ShippedGhostsTest, DrivingTheStoredRunRecordsTheGhostSampleForSample) {
    const std::string runs = ShippedGhosts::sourceDir() + "/tools/runs/";
    for (const char* id : COURSES) {
        SCOPED_TRACE(id);
        const LevelData::Recording row = LevelData::getBundledRecording(id);
        ASSERT_NE(row, nullptr);
        std::ifstream in(runs + id + ".inputs");
        ASSERT_TRUE(in) << "no stored run " << runs << id << ".inputs";
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        HeadlessRun::Settings settings;
        std::string error;
        ASSERT_TRUE(settings.inputs.parse(script, &error)) << error;
        settings.mounts.push_back({"assets/", ShippedGhosts::assetsDir()});
        LevelData::selectedLevel = LevelData::getLevelByID(id);
        Config::recordingEnabled = true;
        Updater::getInstance().resetTick();
        auto run = std::make_unique<HeadlessRun>(settings);
        while (!run->game().hasStarted() && run->frame()) {
            if (run->game().ghost() && !run->game().hasStarted()) {
                EXPECT_EQ(run->game().ghost()->position.z, -10000) << "out of sight in the countdown";
            }
        }
        ASSERT_NE(run->game().ghost(), nullptr);
        for (int tick = 0; tick < 3; ++tick) {
            const auto& p = run->game().ghost()->position;
            EXPECT_EQ(p.x, (*row)[0]);
            EXPECT_EQ(p.y, (*row)[1]);
            EXPECT_EQ(p.z, 0);
            EXPECT_EQ(run->game().ghost()->rotation.z, (*row)[2]);
            run->frame();
        }
        run->runToEnd();
        EXPECT_TRUE(run->game().isLevelComplete());
        const std::vector<int>& recorded = run->game().ghostRecorder().getNewData();
        ASSERT_EQ(recorded.size(), row->size());
        for (size_t t = 0; t + 2 < recorded.size(); t += 3) {
            ASSERT_TRUE(recorded[t] == (*row)[t] && recorded[t + 1] == (*row)[t + 1] && recorded[t + 2] == (*row)[t + 2])
                << "the samples of tick " << t << " differ: driven (" << recorded[t] << ", " << recorded[t + 1] << ", "
                << recorded[t + 2] << "), ghost (" << (*row)[t] << ", " << (*row)[t + 1] << ", " << (*row)[t + 2] << ")";
        }
        run.reset();
        Config::recordingEnabled = false;
    }
}

} // namespace
