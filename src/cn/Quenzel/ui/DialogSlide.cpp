#include "cn/Quenzel/ui/DialogSlide.h"

#include "cn/Quenzel/Vrin.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace {
void slideTo(const std::shared_ptr<plat::DisplayObject>& dialog, double y, plat::EaseFn ease, std::function<void()> done) {
    // The publisher's own stage tweener once Init has run, else the game's.
    const VrinStage* stage = Vrin::stage();
    plat::Tweener* tweener = stage && stage->tweener ? stage->tweener : GameServices::tweener();
    if (!tweener) {
        dialog->setY(y);
        if (done) done();
        return;
    }
    plat::TweenOptions o;
    o.ease = std::move(ease);
    o.onComplete = std::move(done);
    tweener->to(dialog, DialogSlide::SECONDS, {{"y", y}}, std::move(o));
}
} // namespace

void DialogSlide::placeAbove(plat::DisplayObject& dialog) {
    dialog.setX((Vrin::stage_w() - dialog.width()) / 2);
    dialog.setY(-dialog.height());
}

void DialogSlide::slideIn(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done) {
    slideTo(dialog, (Vrin::stage_h() - dialog->height()) / 2, plat::Easing::elasticInOutWith(1, 0.45), std::move(done));
}

void DialogSlide::slideOut(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done) {
    slideTo(dialog, -dialog->height(), plat::Easing::quadOut, std::move(done));
}
