#pragma once
#include <memory>

#include "cn/Quenzel/ui/FrameClip.h"
#include "platform/display/Sprite.h"

namespace plat {
class Tweener;
}

// The publisher's loading screen: its emblem with the caption clip `loadingTxt` beneath
// (frame 1 the English caption, frame 2 the Chinese one). It animates itself for as long as it
// lives: the wheel turns once a second and a glint sweeps across it. Nothing in it stands for
// progress, since the wait has none to show.
class Preloader : public plat::Sprite {
public:
    static constexpr double W = 360, H = 300;
    static constexpr double TURN_SECONDS = 1.0, SHEEN_SECONDS = 1.2;
    Preloader();
    static std::shared_ptr<Preloader> create();
    std::shared_ptr<FrameClip> loadingTxt;
    const plat::SpritePtr& wheel() const { return wheel_; }
    const plat::SpritePtr& sheen() const { return sheen_; }

private:
    void animate(plat::Tweener& tweener);

    plat::SpritePtr wheel_, sheen_;
};
