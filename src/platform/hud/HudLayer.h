#pragma once
#include <functional>
#include <memory>

#include "platform/core/InputEvents.h"
#include "platform/hud/HudSprite.h"
#include "platform/hud/HudStage.h"
#include "platform/hud/HudTouch.h"

namespace plat {

class Renderer;

// A HUD layer: a stage with one root object, made from the given factory, stepped and drawn one
// frame at a time by its owner. Touches: one at a time; each goes to the object on which it
// began (and bubbles to its ancestors) until it ends, wherever the finger moves.
class HudLayer {
public:
    using RootFactory = std::function<HudSpritePtr()>;
    HudLayer(double width, double height, const RootFactory& makeRoot);
    ~HudLayer();
    HudLayer(const HudLayer&) = delete;
    HudLayer& operator=(const HudLayer&) = delete;

    HudStage& stage() { return *stage_; }
    const HudSpritePtr& root() const { return root_; }
    template <class T>
    std::shared_ptr<T> rootAs() const { return std::dynamic_pointer_cast<T>(root_); }

    // Pointer input in stage pixels. False when it was ignored (another touch is in progress,
    // or a move or release without a touch).
    bool pointer(const PointerEvent& e);
    bool touchActive() const { return active_; }

    // Draws the stage into the renderer's current target.
    void render(Renderer& r);
    // One frame: draw (touches are handled as they come).
    void nextFrame(Renderer& r) { render(r); }
    // What the next render would draw (see PictureKey).
    void addToKey(PictureKey& key) const { stage_->addToKey(key); }
    // Takes the root off the stage (its removed-from-stage handlers run) and drops it.
    void dispose();

private:
    void deliver();

    std::shared_ptr<HudStage> stage_;
    HudSpritePtr root_;
    bool active_ = false;
    HudTouch touch_;
};

} // namespace plat
