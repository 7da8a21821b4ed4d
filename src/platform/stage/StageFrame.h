#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/InputEvents.h"
#include "platform/core/PictureKey.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayRoot.h"
#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Renderer.h"
#include "platform/hud/HudLayer.h"

namespace plat {

class Application;

// One composed frame: the GPU stage first (its background colour, then the 3D view's slot, then
// the HUD layer), and the classic display list over it in child order.
//
// The classic list is laid out for the stage's size: the window's size when the frame was
// made. A window resized afterwards shows the stage whole, scaled uniformly, centred, with bars
// on the long side (as a phone shows its one screen); pointer input is mapped back the same way.
// The GPU stage (clear colour, 3D view, HUD layer) fills the window and takes window coordinates.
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
    // The stage's size: what the classic list is laid out for.
    double width() const { return width_; }
    double height() const { return height_; }
    // The window's size in pixels; the GPU stage fills it.
    double windowWidth() const { return windowW_; }
    double windowHeight() const { return windowH_; }
    // The window took a new size.
    void resize(double w, double h);

    // The stage's scale mode, a text as the runtime names it: "noScale" (the default),
    // "showAll", "exactFit" or "noBorder"; any other text is refused (false). "exactFit"
    // stretches the stage to the window and "noBorder" fills it uniformly, cut at the long side;
    // "showAll" and "noScale" show it whole (a desktop window that cuts the screen off is no use).
    bool setScaleMode(const std::string& mode);
    const std::string& scaleMode() const { return scaleMode_; }

    // Stage coordinates to window pixels (how the classic list is drawn), and back.
    Matrix2D classicView() const;
    void stageToWindow(double x, double y, double* wx, double* wy) const;
    void windowToStage(double x, double y, double* sx, double* sy) const;
    // The whole window in stage coordinates: the stage's area and the bars beside it.
    Rect windowInStage() const;
    // The window's size or the scale mode changed (emitted once the new view holds).
    Signal<> viewChanged;

    // The GPU stage's clear colour (0xRRGGBB).
    void setBackgroundColor(uint32_t rgb) {
        background_ = rgb & 0xFFFFFF;
        drawnW_ = -1; // draw the next frame in full
    }
    // The 3D view's slot: called each frame after the clear, before the HUD layer. The key
    // adds everything the view's picture depends on; a view without one is drawn every frame.
    // prepare (optional) is called with the frame's size before the frame is cleared, for the
    // view's passes into targets of its own (its shadow maps); it leaves the bound framebuffer
    // as it found it.
    void setView3D(std::function<void(Renderer&)> draw, std::function<void(PictureKey&)> key = nullptr,
                   std::function<void(int, int)> prepare = nullptr) {
        view3D_ = std::move(draw);
        view3DKey_ = std::move(key);
        view3DPrepare_ = view3D_ ? std::move(prepare) : nullptr;
        drawnW_ = -1;
    }
    // Something the keys do not see has changed (a renderer setting): draw the next frame.
    void redrawNext() { drawnW_ = -1; }
    // The HUD layer drawn over the 3D view; null removes it. The frame holds it only weakly:
    // its owner decides its life.
    void setHudLayer(const std::shared_ptr<HudLayer>& layer);
    std::shared_ptr<HudLayer> hudLayer() const { return hud_.lock(); }

    // Composes the frame into the window's framebuffer.
    void renderFrame();
    // With nothing changed since the last drawn frame (the classic list, the HUD layer's key and
    // the 3D view's key all the same, and the same window size), the frame is not drawn again and
    // the window keeps the last one. On by default in a real window; headless runs draw every
    // frame (tests read the back buffer after each).
    void setKeepUnchangedFrames(bool on) { keepUnchanged_ = on; }
    bool keepUnchangedFrames() const { return keepUnchanged_; }
    // Frames drawn and frames kept from before (not drawn again).
    long framesDrawn() const { return drawn_; }
    long framesKept() const { return kept_; }
    void pointer(const PointerEvent& e);

    // Draws the object once into a throwaway target instead of the window, one object a frame in
    // the order given, then lets it go. A software GL driver builds machine code for each new
    // pairing of a shader with its drawing state when it first draws with it: tens of
    // milliseconds each on a machine whose shader cache is still empty. Drawing one of each kind
    // of object aside while a screen that nobody waits on shows moves that cost out of the frame
    // that first needs it.
    void drawAside(DisplayObjectPtr object);
    size_t asideWaiting() const { return aside_.size(); }

private:
    void drawNextAside();
    // The key of what this frame would draw, in key_; false when it cannot be known.
    bool makeKey();

    static StageFrame* current_;
    double width_, height_;
    double windowW_, windowH_;
    std::string scaleMode_ = "noScale";
    Renderer renderer_;
    DisplayRootPtr classic_;
    uint32_t background_ = 0x000000;
    std::function<void(Renderer&)> view3D_;
    std::function<void(PictureKey&)> view3DKey_;
    std::function<void(int, int)> view3DPrepare_;
    PictureKey key_, drawnKey_;
    bool drawnKeyValid_ = false;
    std::weak_ptr<HudLayer> hud_;
    std::map<int64_t, bool> toHud_; // pointers whose press went on to the HUD layer
    Application* app_ = nullptr;
    bool keepUnchanged_ = false;
    double drawnW_ = -1, drawnH_ = -1;
    long drawn_ = 0, kept_ = 0;
    std::deque<DisplayObjectPtr> aside_;
    Connection renderConn_, pointerConn_, resizeConn_;
};

} // namespace plat
