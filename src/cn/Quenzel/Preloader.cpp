#include "cn/Quenzel/Preloader.h"

#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/VrinDraw.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace {
// The wheel's centre on the emblem, and the glint's sweep across it.
constexpr double WHEEL_X = Preloader::W / 2, WHEEL_Y = 104, WHEEL_SIZE = 180;
// The glint stays over the tyre (radius 80) all the way.
constexpr double SHEEN_W = 48, SHEEN_H = 120, SHEEN_FROM = WHEEL_X - 48 - SHEEN_W / 2, SHEEN_TO = WHEEL_X + 48 - SHEEN_W / 2;

// Turns the wheel by whole turns, one a TURN_SECONDS, for as long as it exists (a tween holds
// its target weakly: a wheel that is gone ends the loop).
void turn(plat::Tweener& tweener, const std::weak_ptr<plat::Sprite>& weak) {
    auto wheel = weak.lock();
    if (!wheel) return;
    wheel->setRotation(0);
    plat::TweenOptions o;
    o.ease = plat::Easing::linear;
    o.onComplete = [&tweener, weak] { turn(tweener, weak); };
    tweener.to(wheel, Preloader::TURN_SECONDS, {{"rotation", 360}}, std::move(o));
}

void sweep(plat::Tweener& tweener, const std::weak_ptr<plat::Sprite>& weak) {
    auto sheen = weak.lock();
    if (!sheen) return;
    sheen->setX(SHEEN_FROM);
    plat::TweenOptions o;
    o.ease = plat::Easing::quadInOut;
    o.onComplete = [&tweener, weak] { sweep(tweener, weak); };
    tweener.to(sheen, Preloader::SHEEN_SECONDS, {{"x", SHEEN_TO}}, std::move(o));
}
} // namespace

Preloader::Preloader() {
    name = "preloader";
    auto emblem = plat::Sprite::create();
    VrinDraw::picture(*emblem, "preloader", W, 220, 0x1A3050);
    addChild(emblem);
    // The wheel turns about its centre: its picture sits centred on the sprite's origin.
    wheel_ = plat::Sprite::create();
    wheel_->name = "wheel";
    auto tyre = plat::Sprite::create();
    VrinDraw::picture(*tyre, "preloader_wheel", WHEEL_SIZE, WHEEL_SIZE, 0x2B2F36, WHEEL_SIZE / 2);
    tyre->setX(-WHEEL_SIZE / 2);
    tyre->setY(-WHEEL_SIZE / 2);
    wheel_->addChild(tyre);
    wheel_->setX(WHEEL_X);
    wheel_->setY(WHEEL_Y);
    addChild(wheel_);
    sheen_ = plat::Sprite::create();
    sheen_->name = "sheen";
    VrinDraw::picture(*sheen_, "preloader_sheen", SHEEN_W, SHEEN_H, 0xFFFFFF, 0);
    sheen_->setVisible(sheen_->numChildren() > 0); // without its picture: no plain panel in its place
    sheen_->setX(SHEEN_FROM);
    sheen_->setY(WHEEL_Y - SHEEN_H / 2);
    addChild(sheen_);
    loadingTxt = FrameClip::create({"loading_caption_en", "loading_caption_cn"}, W, 80);
    loadingTxt->name = "loadingTxt";
    loadingTxt->setY(220);
    addChild(loadingTxt);
}

std::shared_ptr<Preloader> Preloader::create() {
    auto p = std::make_shared<Preloader>();
    // The publisher's own stage tweener once Init has run, else the game's.
    const VrinStage* stage = Vrin::stage();
    plat::Tweener* tweener = stage && stage->tweener ? stage->tweener : GameServices::tweener();
    if (tweener) p->animate(*tweener);
    return p;
}

void Preloader::animate(plat::Tweener& tweener) {
    turn(tweener, wheel_);
    sweep(tweener, sheen_);
}
