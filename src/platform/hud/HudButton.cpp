/*
 * Builds a button from an image and an optional caption, and turns touches into a pressed look and
 * a triggered event. Both parts sit in an inner container, so a press can scale and shift them
 * without touching the button's own position or scale. Objects must come from create(), because
 * init() takes a weak pointer to the button, which is empty until a shared pointer owns it.
 */
#include "platform/hud/HudButton.h"

#include "platform/hud/HudTouchEvent.h"

namespace plat {

HudButton::HudButton(HudTexturePtr upState, const std::string& text, HudTexturePtr downState)
    : up_(std::move(upState)), downTex_(std::move(downState)), caption_(text) {}

std::shared_ptr<HudButton> HudButton::create(HudTexturePtr upState, const std::string& text, HudTexturePtr downState) {
    auto b = std::make_shared<HudButton>(std::move(upState), text, std::move(downState));
    b->init();
    return b;
}

void HudButton::init() {
    contents_ = HudSprite::create();
    image_ = HudImage::create(up_);
    contents_->addChild(image_);
    // The field takes its size from the up picture, so without that picture there is no caption.
    if (!caption_.empty() && up_) {
        text_ = HudTextField::create(up_->width(), up_->height(), caption_);
        contents_->addChild(text_);
    }
    addChild(contents_);
    // The listener must not keep the button alive.
    std::weak_ptr<HudObject> weak = weak_from_this();
    addEventListener(HudTouchEvent::TOUCH, [weak](Event& e) {
        if (auto self = std::static_pointer_cast<HudButton>(weak.lock())) self->onTouch(e);
    });
}

void HudButton::setDown(bool down) {
    if (down == down_) return;
    down_ = down;
    double w = up_ ? up_->width() : 0, h = up_ ? up_->height() : 0;
    if (down) {
        contents_->setScale(scaleWhenDown);
        // Half of the lost size goes to each side: at 0.9, a button 100 wide moves its contents by
        // 0.05 * 100 = 5.
        contents_->x = (1 - scaleWhenDown) / 2 * w;
        contents_->y = (1 - scaleWhenDown) / 2 * h;
        if (downTex_) image_->setTexture(downTex_);
    } else {
        contents_->setScale(1);
        contents_->x = contents_->y = 0;
        image_->setTexture(up_);
    }
}

// Answers with the button itself, not the image or caption inside it, so touches are aimed at the
// button.
HudObject* HudButton::hitTest(double lx, double ly) {
    if (!visible || !touchable || !up_) return nullptr;
    // The resting rectangle: shrinking while pressed does not shrink the touch area.
    return Rect{0, 0, up_->width(), up_->height()}.contains(lx, ly) ? this : nullptr;
}

void HudButton::onTouch(Event& e) {
    auto* te = dynamic_cast<HudTouchEvent*>(&e);
    if (!te || !enabled) return;
    const HudTouch* t = te->getTouch(this);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        setDown(true);
    } else if (t->phase == TouchPhase::Moved && down_) {
        double lx, ly;
        t->getLocation(this, &lx, &ly);
        double w = up_ ? up_->width() : 0, h = up_ ? up_->height() : 0;
        // Once let go here, the button stays up until the next Began: dragging back does not press
        // it again, and the release sends nothing.
        if (lx < -MAX_DRAG_DIST || ly < -MAX_DRAG_DIST || lx > w + MAX_DRAG_DIST || ly > h + MAX_DRAG_DIST) setDown(false);
    } else if (t->phase == TouchPhase::Ended && down_) {
        // Back to rest before the event goes out, so handlers find isDown() false.
        setDown(false);
        Event triggered(TRIGGERED, true);
        dispatchEvent(triggered);
    }
}

} // namespace plat
