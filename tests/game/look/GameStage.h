#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/core/Application.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "Persistent.h"
#include "TempDir.h"
#include "ui/PanelCar.h"
#include "util/communication/GameServiceHost.h"
#include "util/communication/GameServices.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Debug.h"

// The whole game started headless in this process, on the built assets, as main() starts it:
// a window, the stage, the services, the root object with the vehicle select as the panel of
// "car_select". Tests step frames and give the stage pointer input at screen coordinates.
class GameStage {
public:
    static std::string assetDir() {
        const char* env = std::getenv("TORVEX_ASSET_DIR");
        return env && *env ? env : "assets";
    }

    // inputFile: an input script the application plays (empty: none).
    explicit GameStage(const std::string& inputFile = "") {
        Debug::enabled = false;
        data = std::filesystem::path(folder.path()) / "data";
        plat::Options options;
        options.headless = true;
        options.assetsDir = assetDir();
        options.dataDir = data.string();
        options.inputFile = inputFile;
        app = std::make_unique<plat::Application>(options);
        std::string error;
        if (!app->init(&error)) {
            failure = error;
            return;
        }
        plat::DeviceFonts::setAssetsDir(options.assetsDir);
        frame = std::make_unique<plat::StageFrame>(app->width(), app->height());
        if (!frame->attach(*app, &error)) {
            failure = error;
            return;
        }
        services = std::make_unique<GameServiceHost>(*app, options.assetsDir);
        shots = app->render.scoped([this] {
            if (!shotPath.empty()) {
                std::string e;
                shotOk = app->writeScreenshot(shotPath, &e);
                shotPath.clear();
            }
        });
        TorvexBrovik::setPanelFactory(TorvexBrovik::MENU_OPTION_CAR_SELECT, [] { return std::make_shared<PanelCar>(); });
        root = std::make_shared<TorvexBrovik>();
        frame->classic()->addChild(root);
        bool ready = false;
        root->ready.connect([&] { ready = true; });
        root->failed.connect([&](const std::string& why) { failure = why; });
        root->start(*app, *frame);
        for (int i = 0; i < 900 && !ready && failure.empty(); ++i) app->step();
        if (!ready && failure.empty()) failure = "the main menu never came up";
    }

    ~GameStage() {
        if (frame) frame->classic()->removeChildren();
        root.reset();
        services.reset();
        shots.reset();
        GameServices::reset();
        ScreenTime::reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->step();
    }
    void pointer(plat::PointerEvent::Phase phase, double x, double y, bool touch) {
        plat::PointerEvent e;
        e.phase = phase;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        e.touch = touch;
        app->pointerEvent.emit(e);
    }
    // A press and release at one point, then a frame.
    void tap(double x, double y) {
        pointer(plat::PointerEvent::Phase::Down, x, y, false);
        pointer(plat::PointerEvent::Phase::Up, x, y, false);
        frames(1);
    }
    // A finger drawn from one point to another, then a frame.
    void swipe(double x0, double y0, double x1, double y1) {
        pointer(plat::PointerEvent::Phase::Down, x0, y0, true);
        pointer(plat::PointerEvent::Phase::Move, (x0 + x1) / 2, (y0 + y1) / 2, true);
        pointer(plat::PointerEvent::Phase::Up, x1, y1, true);
        frames(1);
    }
    // The centre of a control on screen.
    static void centre(const plat::DisplayObject& o, double* x, double* y) {
        const auto b = o.getBounds(nullptr);
        *x = b.x + b.width / 2;
        *y = b.y + b.height / 2;
    }
    void tapOn(const plat::DisplayObject& o) {
        double x, y;
        centre(o, &x, &y);
        tap(x, y);
    }
    // Writes the next frame to a PNG.
    bool screenshot(const std::string& path) {
        shotPath = path;
        shotOk = false;
        frames(1);
        return shotOk;
    }

    std::shared_ptr<PanelCar> panelCar() const {
        auto* layer = TorvexBrovik::uiLayer();
        return layer ? std::dynamic_pointer_cast<PanelCar>(layer->panel()) : nullptr;
    }

    // First, so that it goes last: the game may still write its data while it closes.
    TempDir folder{"look"};
    std::filesystem::path data;
    std::string failure;
    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::StageFrame> frame;
    std::unique_ptr<GameServiceHost> services;
    plat::Connection shots;
    std::shared_ptr<TorvexBrovik> root;
    std::string shotPath;
    bool shotOk = false;
};
