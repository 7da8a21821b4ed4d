#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace plat {

// The top of a classic display list: objects below it are on stage. Turns pointer input into
// mouse events (down, up, click, over, out, roll over, roll out) on the topmost target, which
// is this root itself when nothing else is hit.
class DisplayRoot : public DisplayObjectContainer {
public:
    DisplayRoot(double stageWidth = 800, double stageHeight = 480);
    static std::shared_ptr<DisplayRoot> create(double w = 800, double h = 480) { return std::make_shared<DisplayRoot>(w, h); }

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double w, double h) {
        stageWidth_ = w;
        stageHeight_ = h;
    }

    // The target and the drawn object under a stage point.
    Hit hitAt(double x, double y);
    // Each returns true when the pointer landed on an interactive object that is not a
    // background hit area: such input is not for the layers beneath the classic list.
    bool pointerDown(double x, double y, bool touch = false);
    bool pointerMove(double x, double y);
    bool pointerUp(double x, double y, bool touch = false);

    // Gesture mode (the multitouch input mode "gesture"): a touch that travels at least
    // SWIPE_DISTANCE pixels, mostly along one axis, also sends a swipe to the object it began on.
    // Off (touch points) by default; the mouse never swipes.
    static constexpr double SWIPE_DISTANCE = 40;
    bool gestureMode() const { return gestureMode_; }
    void setGestureMode(bool on) { gestureMode_ = on; }

    // Draws the whole list into the renderer's current target, through view (stage to target).
    void renderAll(Renderer& r, const Matrix2D& view = {});

private:
    bool consumes(const Hit& h) const;
    DisplayObjectPtr targetPtr(const Hit& h);
    void updateHover(const DisplayObjectPtr& target, double x, double y);
    void send(const DisplayObjectPtr& target, const char* type, bool bubbles, double x, double y);

    double stageWidth_, stageHeight_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> hover_;
    bool gestureMode_ = false;
    bool touchPressed_ = false;
    double pressX_ = 0, pressY_ = 0;
};

using DisplayRootPtr = std::shared_ptr<DisplayRoot>;

} // namespace plat
