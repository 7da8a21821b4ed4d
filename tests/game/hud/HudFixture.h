#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "../world/WorldFixture.h"
#include "AudioHub.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/core/InputEvents.h"
#include "platform/core/Signal.h"
#include "platform/hud/HudLayer.h"
#include "platform/net/UrlService.h"
#include "platform/stage/StageFrame.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/MeterPanel.h"
#include "ui/hud/TextureManager.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Key.h"

// A run of a small course with the real HUD as the root of its HUD layer, on a stage that takes
// pointer input at screen coordinates (the classic screens over the HUD layer, as in the game)
// and key events; the shipped pictures and English texts.
class HudTest : public WorldTest {
protected:
    static constexpr double W = 800, H = 480;

    static void SetUpTestSuite() {
        const char* assets = std::getenv("TORVEX_ASSET_DIR");
        ASSERT_TRUE(assets) << "TORVEX_ASSET_DIR is not set";
        plat::ManualClock clock;
        plat::Scheduler scheduler(clock);
        plat::UrlService urls(scheduler);
        urls.mount("assets/", assets);
        GameServices::setScheduler(&scheduler);
        GameServices::setClock(&clock);
        GameServices::setUrlService(&urls);
        AssetsZipDispenser::resetForTests();
        bool done = false;
        auto c = AssetsZipDispenser::getDispatcher().complete.scoped([&] { done = true; });
        AssetsZipDispenser::loadZip("assets/gfx.zip");
        for (int i = 0; i < 2000 && !done; ++i) {
            scheduler.waitForWork(100);
            urls.pump();
            clock.advance(33);
            scheduler.dispatch();
        }
        GameServices::reset();
        ASSERT_TRUE(done) << "gfx.zip did not load";
        pugi::xml_document texts;
        ASSERT_TRUE(texts.load_file((std::string(assets) + "/copy_en.xml").c_str()));
        Localization::setTranslations(texts);
    }
    static void TearDownTestSuite() {
        AssetsZipDispenser::resetForTests();
        Localization::resetForTests();
    }

    void SetUp() override {
        WorldTest::SetUp();
        TorvexBrovik::resetForTests();
        Vrin::resetForTests();
        Vrin::setPlatformName(platform());
        Vrin::setStorageFolder(dir_);
        AudioHub::resetForTests();
        Key::resetForTests();
        Key::initialize(keyEvents, activation);
        TorvexBrovik::setScreenSize(W, H);
        frame = std::make_unique<plat::StageFrame>(W, H);
        root = std::make_shared<TorvexBrovik>();
        frame->classic()->addChild(root);
    }

    void TearDown() override {
        frame->setHudLayer(nullptr);
        run.reset();
        hudLayer.reset();
        hud.reset();
        frame->classic()->removeChildren();
        root.reset();
        frame.reset();
        ScreenTime::tweener().cancelAll();
        ScreenTime::reset();
        TextureManager::dispose();
        Key::resetForTests();
        AudioHub::resetForTests();
        Vrin::resetForTests();
        TorvexBrovik::resetForTests();
        WorldTest::TearDown();
    }

    virtual std::string platform() const { return "Linux"; }

    // A straight road with the start, and the goal far away unless the test puts one nearer.
    static std::string road(const std::string& more = "", double goalX = 100000) {
        return course::objects(course::obj("checkp_1", 0, 40) + more + course::obj("goal_1", goalX, 0));
    }

    // Builds the HUD layer and starts a run of the course with it; the "game" screen is up.
    void startRun(const std::string& objects = road(), bool firstPlay = false, double gas = 100, int maxTicks = 3000) {
        hudLayer = std::make_shared<plat::HudLayer>(W, H, [] { return std::make_shared<GameHud>(); });
        hud = hudLayer->rootAs<GameHud>();
        ASSERT_TRUE(hud);
        hud->playBlip = [this](int n) { blips.push_back({run ? run->frames() : -1, n}); };
        runHud = hud.get();
        start(objects, course::flat(-1000, 120000), "", maxTicks);
        ScreenTime::install(run->clock(), run->scheduler());
        run->beforeUpdate = [] { ScreenTime::update(); };
        frame->setHudLayer(hudLayer);
        TorvexBrovik::setState(TorvexBrovik::GAME);
        auto& profile = Persistent::getPlayerProfile();
        if (firstPlay)
            profile.setValue("firstplay", "t");
        else
            profile.setValue("firstplay", "f");
        Persistent::setGas(gas);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) run->frame();
    }
    // Frames until the countdown has begun (its first HUD update has run).
    void untilCountDown() {
        for (int i = 0; i < 3000 && run->game().getTimeUntilStart() != 3000 - 21; ++i) {
            if (run->game().getTimeUntilStart() == 3000) {
                run->frame();
                return;
            }
            run->frame();
        }
    }
    void untilStarted() {
        for (int i = 0; i < 4000 && !run->game().hasStarted(); ++i) run->frame();
        ASSERT_TRUE(run->game().hasStarted());
    }

    // Pointer input at screen coordinates, through the stage.
    void pointer(plat::PointerEvent::Phase phase, double x, double y, bool touch = true) {
        frame->pointer(plat::PointerEvent{phase, static_cast<float>(x), static_cast<float>(y), touch ? 1 : 0, touch});
    }
    void down(double x, double y, bool touch = true) { pointer(plat::PointerEvent::Phase::Down, x, y, touch); }
    void move(double x, double y, bool touch = true) { pointer(plat::PointerEvent::Phase::Move, x, y, touch); }
    void up(double x, double y, bool touch = true) { pointer(plat::PointerEvent::Phase::Up, x, y, touch); }
    void tap(double x, double y) {
        down(x, y, false);
        up(x, y, false);
    }
    // The middle of an object of the HUD or of the classic list on the screen.
    template <class T>
    static std::pair<double, double> centre(const T& object) {
        auto b = object->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    template <class T>
    void tapOn(const T& object) {
        auto [x, y] = centre(object);
        tap(x, y);
    }
    void key(int code, bool isDown) { keyEvents.emit(plat::KeyEvent{code, isDown}); }

    UILayer& layer() { return *TorvexBrovik::uiLayer(); }
    // The popup on the sheet, or null.
    std::shared_ptr<plat::DisplayObject> shownPopup() {
        auto sheet = layer().popupScreen();
        if (!sheet || sheet->numChildren() == 0) return nullptr;
        return sheet->getChildAt(0);
    }

    plat::Signal<const plat::KeyEvent&> keyEvents;
    plat::Signal<bool> activation;
    std::unique_ptr<plat::StageFrame> frame;
    std::shared_ptr<TorvexBrovik> root;
    std::shared_ptr<plat::HudLayer> hudLayer;
    std::shared_ptr<GameHud> hud;
    std::vector<std::pair<int, int>> blips; // (frame, seconds left)
};
