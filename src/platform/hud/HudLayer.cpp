/*
 * Owns the stage and its root, and turns pointer input into touch events. A press hit-tests the
 * stage and records its target in touch_; moves and the release with the same id update that
 * record and go to the same target without another hit test.
 */
#include "platform/hud/HudLayer.h"

#include "platform/gfx/Renderer.h"
#include "platform/hud/HudTouchEvent.h"

namespace plat {

HudLayer::HudLayer(double width, double height, const RootFactory& makeRoot)
    : stage_(std::make_shared<HudStage>(width, height)) {
    root_ = makeRoot ? makeRoot() : HudSprite::create();
    // A factory may return null; an empty sprite then stands in, so root_ is set until dispose().
    if (!root_) root_ = HudSprite::create();
    stage_->addChild(root_);
}

HudLayer::~HudLayer() { dispose(); }

void HudLayer::dispose() {
    if (root_) {
        stage_->removeChild(root_.get());
        root_.reset();
    }
    stage_->removeChildren();
    active_ = false;
    touch_ = HudTouch{};
}

bool HudLayer::pointer(const PointerEvent& e) {
    using P = PointerEvent::Phase;
    if (e.phase == P::Down) {
        if (active_) return false;
        HudObject* hit = stage_->hitTest(e.x, e.y);
        touch_ = HudTouch{};
        touch_.id = e.id;
        touch_.phase = TouchPhase::Began;
        touch_.globalX = touch_.previousGlobalX = e.x;
        touch_.globalY = touch_.previousGlobalY = e.y;
        // A press that hits nothing still starts a touch and is reported as handled, but its
        // events reach nobody.
        touch_.target = hit ? hit->weak_from_this() : std::weak_ptr<HudObject>{};
        active_ = true;
        deliver();
        return true;
    }
    if (!active_ || e.id != touch_.id) return false;
    touch_.previousGlobalX = touch_.globalX;
    touch_.previousGlobalY = touch_.globalY;
    touch_.globalX = e.x;
    touch_.globalY = e.y;
    if (e.phase == P::Move) {
        touch_.phase = TouchPhase::Moved;
        deliver();
    } else {
        touch_.phase = TouchPhase::Ended;
        // Cleared before delivery, so the handlers of the release already see no touch in
        // progress.
        active_ = false;
        deliver();
    }
    return true;
}

void HudLayer::deliver() {
    // The locked pointer also keeps the target alive while its handlers run, even if one of them
    // removes it.
    auto target = touch_.target.lock();
    if (!target) return; // the object it began on is gone: nothing to tell
    HudTouchEvent e({touch_});
    target->dispatchEvent(e);
}

void HudLayer::render(Renderer& r) { stage_->render(r, Matrix2D{}, 1.0); }

} // namespace plat
