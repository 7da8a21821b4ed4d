#pragma once
#include "TempDir.h"
#include "TestZip.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

// A course zip written by the test itself, entries in the order they are added.
class CourseZip {
public:
    void add(std::string name, std::string content) { entries_.push_back({std::move(name), std::move(content)}); }
    void addFolder(std::string name) { entries_.push_back({std::move(name), "", true}); }

    bool write(const std::string& path) const { return TestZip::write(entries_, path); }

private:
    std::vector<TestZip::Item> entries_;
};

// Text of the course files.
namespace course {

inline std::string obj(const std::string& name, double x, double y, double z = 0, double sx = 10, double sy = 10, double rotZ = 0) {
    auto n = [](double v) {
        std::string s = std::to_string(v);
        return s;
    };
    return "<obj><name>" + name + "</name><pos>" + n(x) + "," + n(y) + "," + n(z) + "</pos><rot>0,0," + n(rotZ) +
           "</rot><size>" + n(sx) + "," + n(sy) + ",10</size></obj>\n";
}

inline std::string objects(const std::string& body) { return "<objects>\n" + obj("level_T01", 0, 0) + body + "</objects>\n"; }

// One run of vertex lines per piece, closed by a face line.
inline std::string piece(const std::vector<std::pair<double, double>>& pts) {
    std::string s;
    for (auto [x, y] : pts) s += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    return s + "f 1 2 3 4\n";
}

// Flat ground with its top at y, in 1000-wide pieces from x0 to x1.
inline std::string flat(double x0, double x1, double y = 0) {
    std::string s;
    for (double x = x0; x < x1; x += 1000) s += piece({{x, y - 200}, {x + 1000, y - 200}, {x + 1000, y}, {x, y}});
    return s;
}

inline const std::string GROUP_MESH = "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n";

} // namespace course

// A clean process-wide state, and a run of a course zip built from the test's own files.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        Debug::enabled = false;
        ASSERT_FALSE(dir_.empty()) << "no scratch folder";
    }
    void TearDown() override {
        run.reset();
        resetAll();
        Debug::enabled = true;
    }
    static void resetAll() {
        Updater::resetForTests();
        BrovikEventDispatcher::resetForTests();
        Config::resetForTests();
        LevelData::resetForTests();
    }
    // The values of the shipped course settings.
    static void useShippedTuning() {
        Config::backwardLeanSpeed = 50;
        Config::forwardLeanSpeed = 50;
        Config::vehicleRotationDampning = 0.90;
    }

    // Selects a course with these files and starts a run of it.
    HeadlessRun& start(const std::string& objects, const std::string& statics, const std::string& inputs = "",
                       int maxTicks = 3000, const std::string& id = "T01", const std::string& environment = "desert") {
        return startWith(prepare(objects, statics, maxTicks, id, environment), inputs);
    }

    HeadlessRun& startZip(const CourseZip& zip, const std::string& inputs, int maxTicks, const std::string& id,
                          const std::string& environment, const std::vector<std::string>& groups,
                          const std::string* rawBytes = nullptr) {
        return startWith(prepareZip(zip, maxTicks, id, environment, groups, rawBytes), inputs);
    }

    // Writes a course of these files with one material group and selects it; the settings
    // returned start a run of it.
    HeadlessRun::Settings prepare(const std::string& objects, const std::string& statics, int maxTicks = 3000,
                                  const std::string& id = "T01", const std::string& environment = "desert") {
        CourseZip zip;
        std::string folder = id;
        for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        zip.addFolder(folder + "/");
        zip.add(folder + "/level_" + id + "_statics.obj", statics);
        zip.add(folder + "/level_" + id + "_objs.xml", objects);
        zip.add(folder + "/level_" + id + "_gfx_ground.obj", course::GROUP_MESH);
        return prepareZip(zip, maxTicks, id, environment, {"ground"});
    }

    // Writes the zip (or rawBytes in its place) and selects a course of it.
    HeadlessRun::Settings prepareZip(const CourseZip& zip, int maxTicks, const std::string& id, const std::string& environment,
                                     const std::vector<std::string>& groups, const std::string* rawBytes = nullptr) {
        const std::string file = dir_ + "/course.zip";
        if (rawBytes)
            std::ofstream(file, std::ios::binary | std::ios::trunc) << *rawBytes;
        else
            EXPECT_TRUE(zip.write(file));
        auto data = std::make_shared<LevelData>();
        data->id = id;
        data->environment = environment;
        for (const std::string& g : groups) data->materialGroups.push_back("levels/x/level_" + id + "_gfx_" + g + ".obj");
        data->zipPath = "course/course.zip";
        data->medalGold = {MedalData::G, 5000, ""};
        data->medalSilver = {MedalData::S, 8000, ""};
        data->medalBronze = {MedalData::B, 12000, ""};
        LevelData::selectedLevel = data;
        HeadlessRun::Settings s;
        s.maxTicks = maxTicks;
        s.mounts.push_back({"course/", dir_});
        s.dataDir = dir_ + "/data";
        s.hud = runHud;
        s.framesAfterTheEnd = runHud != nullptr;
        std::filesystem::create_directories(s.dataDir);
        return s;
    }

    HeadlessRun& startWith(HeadlessRun::Settings s, const std::string& inputs) {
        std::string error;
        EXPECT_TRUE(s.inputs.parse(inputs, &error)) << error;
        run = std::make_unique<HeadlessRun>(s);
        return *run;
    }

    // Frames until the course is built (the run is unpaused from then on).
    void untilCreated() {
        while (!run->game().isCreated() && !run->game().isBroken() && run->frames() < 2000) run->frame();
        ASSERT_TRUE(run->game().isCreated()) << run->brokenReason();
    }

    TempDir temp_{"world"};
    const std::string dir_ = temp_.path();
    IGameHud* runHud = nullptr; // the HUD of the next run; null: the headless one
    std::unique_ptr<HeadlessRun> run;
};
