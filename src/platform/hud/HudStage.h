#pragma once
#include "platform/hud/HudSprite.h"

namespace plat {

// The top of a HUD layer. It covers the whole screen: a touch on nothing else lands here.
class HudStage : public HudSprite {
public:
    HudStage(double w, double h) : stageWidth(w), stageHeight(h) {}
    double stageWidth, stageHeight;
    HudObject* hitTest(double lx, double ly) override {
        if (HudObject* h = HudSprite::hitTest(lx, ly)) return h;
        return lx >= 0 && ly >= 0 && lx < stageWidth && ly < stageHeight ? this : nullptr;
    }
};

} // namespace plat
