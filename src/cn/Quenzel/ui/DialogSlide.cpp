#include "cn/Quenzel/ui/DialogSlide.h"

#include "cn/Quenzel/Vrin.h"
#include "platform/display/DisplayObject.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace {
void move(const std::shared_ptr<plat::DisplayObject>& d, double y, plat::EaseFn ease, std::function<void()> done) {
    plat::Tweener* tweener = GameServices::tweener();
    if (!tweener) {
        d->setY(y);
        if (done) done();
        return;
    }
    plat::TweenOptions options;
    options.ease = std::move(ease);
    options.onComplete = std::move(done);
    tweener->to(d, DialogSlide::SECONDS, {{"y", y}}, std::move(options));
}
} // namespace

void DialogSlide::in(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done) {
    dialog->setX((Vrin::stage_w() - dialog->width()) / 2);
    dialog->setY(-dialog->height());
    move(dialog, (Vrin::stage_h() - dialog->height()) / 2, plat::Easing::elasticInOutWith(1, 0.45), std::move(done));
}

void DialogSlide::out(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done) {
    move(dialog, -dialog->height(), nullptr, std::move(done));
}
