/*
 * Builds a card with centred text, then runs two chained tweens on the screen clock's tweener: an
 * entrance from the pose the constructor sets, and after a pause an exit that ends by leaving the
 * parent.
 */
#include "ui/hud/ScorePopup.h"

#include "platform/hud/HudImage.h"
#include "ui/hud/TextureManager.h"
#include "util/gui/ScreenTime.h"

// start() calls shared_from_this(), which needs an owning shared_ptr, so it runs here and not in
// the constructor.
std::shared_ptr<ScorePopup> ScorePopup::create(const std::string& text, int lines) {
    auto popup = std::make_shared<ScorePopup>(text, lines);
    popup->start();
    return popup;
}

ScorePopup::ScorePopup(const std::string& text, int lines) {
    touchable = false;
    auto card = plat::HudImage::create(TextureManager::getTexture("score_popup"));
    card->pivotX = card->width() / 2;
    card->pivotY = card->height() / 2;
    addChild(card);
    // The text fills the card's middle, on one or two lines.
    const double w = card->width() - 50, h = card->height() - 30;
    text_ = plat::HudTextField::create(w, h, text, "_sans", lines > 1 ? 30 : 40, 0xFFFFFF, true);
    text_->setAutoScale(true);
    text_->pivotX = w / 2;
    text_->pivotY = h / 2;
    addChild(text_);
    // The entrance starts from here: start() takes the scale from 2.5 down to 1 and alpha from 0.5
    // up to 1.
    setScale(2.5);
    alpha = 0.5;
}

void ScorePopup::start() {
    std::weak_ptr<ScorePopup> weak = std::static_pointer_cast<ScorePopup>(shared_from_this());
    plat::TweenOptions in;
    in.onComplete = [weak] {
        auto self = weak.lock();
        if (!self) return;
        plat::TweenOptions out;
        out.delay = STAY_SECONDS;
        out.onComplete = [weak] {
            if (auto s = weak.lock()) s->removeFromParent();
        };
        // y is read only now, after the entrance, so the rise starts from where the caller placed
        // the popup: 300 ends at 220.
        ScreenTime::tweener().to(self, OUT_SECONDS, {{"alpha", 0}, {"y", self->y - RISE}}, std::move(out));
    };
    ScreenTime::tweener().to(weak_from_this(), IN_SECONDS, {{"alpha", 1}, {"scaleX", 1}, {"scaleY", 1}}, std::move(in));
}
