#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "AudioHub.h"
#include "Persistent.h"
#include "TempDir.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Updater.h"

// A stage with the root object, the saved progress in a fresh folder, a course catalogue of
// `numCourses` courses and a manual clock that the test moves.
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr int64_t EPOCH0 = 1'800'000'000'000;

    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        ScreenTime::install(clock, scheduler);
        GameServices::setScheduler(&scheduler);
        GameServices::setClock(&clock);
        GameServices::setTweener(&ScreenTime::tweener());
        Updater::resetForTests();
        Updater::getInstance().setClock(&clock);
        Updater::getInstance().setScheduler(&scheduler);
        Vrin::resetForTests();
        Vrin::setClock(&clock);
        Vrin::setPlatformName("Linux");
        Vrin::setStorageFolder(dir.string());
        AudioHub::resetForTests();
        LevelData::resetForTests();
        TorvexBrovik::resetForTests();
        TorvexBrovik::setScreenSize(800, 480);
        loadCourses(numCourses());
        openProgress();
        stage = plat::DisplayRoot::create(800, 480);
        root = std::make_shared<TorvexBrovik>();
        stage->addChild(root);
    }

    void TearDown() override {
        if (stage) stage->removeChildren(); // none when the set-up stopped early
        root.reset();
        ScreenTime::tweener().cancelAll();
        persistent.reset();
        Vrin::resetForTests();
        Updater::resetForTests();
        AudioHub::resetForTests();
        GameServices::reset();
        LevelData::resetForTests();
        TorvexBrovik::resetForTests();
        ScreenTime::reset();
    }

    virtual int numCourses() const { return 18; }

    void loadCourses(int n) {
        std::string xml = "<levels><config/>";
        for (int i = 0; i < n; ++i) {
            const std::string id = std::string(1, char('A' + i / 5)) + "0" + std::to_string(i % 5 + 1);
            xml += "<level id=\"" + id + "\" descr=\"Course " + std::to_string(i) +
                   "\"><medals><g time=\"30\"/><s time=\"40\"/><b time=\"50\"/></medals>"
                   "<environment>desert</environment></level>";
        }
        xml += "</levels>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        LevelData::init(doc);
    }

    // Closes and opens the saved progress again, as a restart does.
    void openProgress() {
        persistent.reset();
        persistent = std::make_unique<Persistent>(dir.string(), &scheduler);
    }

    // A finished run of that course with the given final time.
    void saveResult(int index, int ms) {
        LevelResult r(LevelData::getLevel(index));
        r.stopWatchTime = ms;
        persistent->onLevelComplete(r);
    }

    // Moves time on by ms in frame-sized steps, running timers and tweens on the way.
    void advance(double ms, double step = 1000.0 / 30) {
        double done = 0;
        while (done < ms) {
            const double d = std::min(step, ms - done);
            clock.advance(d);
            done += d;
            scheduler.dispatch();
            ScreenTime::update();
        }
    }

    // A press and a release at a screen point, as the window delivers them to the stage.
    void tapAt(double x, double y, bool touch = false) {
        stage->pointerDown(x, y, touch);
        stage->pointerUp(x, y, touch);
    }

    // Taps the middle of the object's bounds on the screen. The tap must land on the object
    // (or inside it): a covered or untouchable control fails here instead of passing silently.
    void click(const std::shared_ptr<plat::DisplayObject>& target) {
        ASSERT_TRUE(target);
        const plat::Rect b = target->getBounds(nullptr);
        const double x = b.x + b.width / 2, y = b.y + b.height / 2;
        const auto hit = stage->hitAt(x, y);
        bool onTarget = false;
        for (const plat::DisplayObject* o = hit.target; o && !onTarget; o = o->parent()) onTarget = o == target.get();
        ASSERT_TRUE(onTarget) << "a tap at (" << x << ", " << y << ") does not reach the object";
        tapAt(x, y);
    }

    UILayer& layer() { return *TorvexBrovik::uiLayer(); }

    TempDir temp{"screens"};
    std::filesystem::path dir;
    plat::ManualClock clock{0, EPOCH0};
    plat::Scheduler scheduler{clock};
    std::unique_ptr<Persistent> persistent;
    std::shared_ptr<plat::DisplayRoot> stage;
    std::shared_ptr<TorvexBrovik> root;
};
