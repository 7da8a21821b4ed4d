#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/InputEvents.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayRoot.h"
#include "platform/gfx/Renderer.h"
#include "platform/hud/HudLayer.h"

namespace plat {

class Application;

// One composed frame: the GPU stage first (its background colour, then the 3D view's slot, then
// the HUD layer), and the classic display list over it in child order.
//
// Input: the classic list hit-tests first. What lands on an interactive classic object (a popup
// sheet included) stays there; what lands only on a background hit area, or on nothing, goes on
// to the HUD layer too, for the whole life of that touch.
class StageFrame {
public:
    StageFrame(double width, double height);
    ~StageFrame();
    StageFrame(const StageFrame&) = delete;
    StageFrame& operator=(const StageFrame&) = delete;

    // Needs the GL context. Builds the renderer; false with *error set on failure.
    bool initGraphics(std::string* error);
    // Draws on the application's render signal, takes its pointer input and follows its size.
    // The attached frame is the current one.
    bool attach(Application& app, std::string* error);
    // The frame attached to the running application, or null.
    static StageFrame* current();

    Renderer& renderer() { return renderer_; }
    const DisplayRootPtr& classic() const { return classic_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void resize(double w, double h);

    // The GPU stage's clear colour (0xRRGGBB).
    void setBackgroundColor(uint32_t rgb) {
        background_ = rgb & 0xFFFFFF;
        drawnW_ = -1; // draw the next frame in full
    }
    // The 3D view's slot: called each frame after the clear, before the HUD layer.
    void setView3D(std::function<void(Renderer&)> draw) {
        view3D_ = std::move(draw);
        drawnW_ = -1;
    }
    // The HUD layer drawn over the 3D view; null removes it. The frame holds it only weakly:
    // its owner decides its life.
    void setHudLayer(const std::shared_ptr<HudLayer>& layer);
    std::shared_ptr<HudLayer> hudLayer() const { return hud_.lock(); }

    // Composes the frame into the window's framebuffer.
    void renderFrame();
    // With the classic list alone on the stage and nothing in it changed since the last frame,
    // the frame is not drawn again and the window keeps the last one. On by default in a real
    // window; headless runs draw every frame (tests read the back buffer after each).
    void setKeepUnchangedFrames(bool on) { keepUnchanged_ = on; }
    bool keepUnchangedFrames() const { return keepUnchanged_; }
    // Frames drawn and frames kept from before (not drawn again).
    long framesDrawn() const { return drawn_; }
    long framesKept() const { return kept_; }
    void pointer(const PointerEvent& e);

private:
    static StageFrame* current_;
    double width_, height_;
    Renderer renderer_;
    DisplayRootPtr classic_;
    uint32_t background_ = 0x000000;
    std::function<void(Renderer&)> view3D_;
    std::weak_ptr<HudLayer> hud_;
    std::map<int64_t, bool> toHud_; // pointers whose press went on to the HUD layer
    Application* app_ = nullptr;
    bool keepUnchanged_ = false;
    double drawnW_ = -1, drawnH_ = -1;
    long drawn_ = 0, kept_ = 0;
    Connection renderConn_, pointerConn_, resizeConn_;
};

} // namespace plat
