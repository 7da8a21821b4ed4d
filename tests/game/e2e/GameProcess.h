#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "platform/core/Application.h"
#include "platform/core/InputEvents.h"
#include "platform/display/DisplayObject.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "util/communication/GameServiceHost.h"
#include "util/communication/GameServices.h"
#include "ui/GameController.h"
#include "VehicleSelectStandIn.h"
#include "util/gui/ScreenTime.h"

// The whole game in this process, set up as its entry point does, headless: a virtual clock,
// the offscreen window and the shipped assets. Input goes in as the window delivers it
// (pointer and key events at screen coordinates); frames are stepped by the caller.
// One per process: the game's class-wide state is made once.
// The screen the layer shows now as T, or null while another screen (or none) is up.
template <class T>
std::shared_ptr<T> shownPanel() {
    auto* layer = TorvexBrovik::uiLayer();
    return layer ? std::dynamic_pointer_cast<T>(layer->panel()) : nullptr;
}

class GameProcess {
public:
    GameProcess(const std::string& dataDir, int width = 800, int height = 480, const std::string& platform = "Linux") {
        plat::Options options;
        options.headless = true;
        options.dataDir = dataDir;
        options.width = width;
        options.height = height;
        options.platformName = platform;
        app_ = std::make_unique<plat::Application>(options);
        if (!app_->init(&error_)) return;
        // Found as the program finds it: TORVEX_ASSET_DIR, or the assets beside the binary.
        const std::string assets = options.resolvedAssetsDir();
        plat::DeviceFonts::setAssetsDir(assets);
        frame_ = std::make_unique<plat::StageFrame>(app_->width(), app_->height());
        if (!frame_->attach(*app_, &error_)) return;
        services_ = std::make_unique<GameServiceHost>(*app_, assets);
        // The screens that live outside the menus' own layer, as the entry point sets them.
        TorvexBrovik::setPanelFactory(TorvexBrovik::GAME, [] { return std::make_shared<GameController>(); });
        if (!TorvexBrovik::panelFactory(TorvexBrovik::MENU_OPTION_CAR_SELECT))
            TorvexBrovik::setPanelFactory(TorvexBrovik::MENU_OPTION_CAR_SELECT,
                                          [] { return std::make_shared<VehicleSelectStandIn>(); });
        root_ = std::make_shared<TorvexBrovik>();
        frame_->classic()->addChild(root_);
        root_->ready.connect([this] { ready_ = true; });
        root_->failed.connect([this](const std::string& why) { error_ = why; });
        root_->start(*app_, *frame_);
        // After the stage frame has drawn: the back buffer holds the frame.
        shooting_ = app_->render.scoped([this] {
            if (keepFrame_) {
                keepFrame_ = false;
                keptW_ = app_->width();
                keptH_ = app_->height();
                kept_.assign(static_cast<size_t>(keptW_) * keptH_ * 4, 0);
                glReadPixels(0, 0, keptW_, keptH_, GL_RGBA, GL_UNSIGNED_BYTE, kept_.data());
            }
            if (shot_.empty()) return;
            std::string error;
            if (!app_->writeScreenshot(shot_, &error)) error_ = error;
            shot_.clear();
        });
    }
    // Writes a PNG of the next frame (stepped now, or by the caller).
    void screenshot(const std::string& path, bool stepNow = true) {
        shot_ = path;
        if (stepNow) step();
    }
    // Keeps the pixels of the next frame drawn (stepped now, or by the caller).
    void keepFrame(bool stepNow = true) {
        keepFrame_ = true;
        if (stepNow) step();
    }
    // A pixel of the kept frame, RGBA, at window coordinates from the top left; zeros outside.
    std::array<int, 4> pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= keptW_ || y >= keptH_) return {0, 0, 0, 0};
        const size_t i = (static_cast<size_t>(keptH_ - 1 - y) * keptW_ + x) * 4;
        return {kept_[i], kept_[i + 1], kept_[i + 2], kept_[i + 3]};
    }
    ~GameProcess() {
        if (frame_) frame_->classic()->removeChildren();
        root_.reset();
        GameServices::reset();
        ScreenTime::reset();
    }

    const std::string& error() const { return error_; }
    // Frames until the main menu is up.
    bool launch(int maxFrames = 900) {
        return until([this] { return ready_ || !error_.empty(); }, maxFrames) && ready_;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) app_->step();
    }
    // Steps until done() holds (checked before each frame); false when it never did.
    bool until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app_->step();
        }
        return done();
    }

    void pointer(plat::PointerEvent::Phase phase, double x, double y, bool touch = false) {
        app_->pointerEvent.emit(plat::PointerEvent{phase, static_cast<float>(x), static_cast<float>(y), touch ? 1 : 0, touch});
    }
    void tap(double x, double y) {
        pointer(plat::PointerEvent::Phase::Down, x, y);
        pointer(plat::PointerEvent::Phase::Up, x, y);
    }
    // A tap at the centre of an object where the window shows it: a classic object through the
    // stage's fit to the window, a HUD object at its own (window) coordinates.
    template <class T>
    void tapOn(const T& object) {
        auto b = object->getBounds(nullptr);
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        if constexpr (std::is_base_of_v<plat::DisplayObject, typename T::element_type>) frame_->stageToWindow(x, y, &x, &y);
        tap(x, y);
    }
    void drag(double x0, double y0, double x1, double y1) {
        pointer(plat::PointerEvent::Phase::Down, x0, y0);
        step();
        pointer(plat::PointerEvent::Phase::Move, (x0 + x1) / 2, (y0 + y1) / 2);
        step();
        pointer(plat::PointerEvent::Phase::Up, x1, y1);
    }
    void key(int code, bool down) { app_->keyEvent.emit(plat::KeyEvent{code, down}); }

    plat::Application& app() { return *app_; }
    TorvexBrovik& root() { return *root_; }
    plat::StageFrame& frame() { return *frame_; }

private:
    std::string error_;
    std::unique_ptr<plat::Application> app_;
    std::unique_ptr<plat::StageFrame> frame_;
    std::unique_ptr<GameServiceHost> services_;
    plat::Connection shooting_;
    std::string shot_;
    bool keepFrame_ = false;
    int keptW_ = 0, keptH_ = 0;
    std::vector<uint8_t> kept_;
    std::shared_ptr<TorvexBrovik> root_;
    bool ready_ = false;
};
