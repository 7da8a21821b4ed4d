#pragma once
#include <memory>

#include "cn/Quenzel/ui/FrameClip.h"
#include "platform/display/Sprite.h"

// The publisher's loading screen: its emblem with the caption clip `loadingTxt` beneath
// (frame 1 the English caption, frame 2 the Chinese one).
class Preloader : public plat::Sprite {
public:
    static constexpr double W = 360, H = 300;
    Preloader();
    static std::shared_ptr<Preloader> create() { return std::make_shared<Preloader>(); }
    std::shared_ptr<FrameClip> loadingTxt;
};
