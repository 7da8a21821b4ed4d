#pragma once
#include <cstdint>

#include "platform/hud/HudObject.h"

namespace plat {

// A solid rectangle of colour 0xRRGGBB from (0, 0) to (width, height) in local space.
class HudQuad : public HudObject {
public:
    HudQuad(double w, double h, uint32_t color = 0xFFFFFF) : quadWidth(w), quadHeight(h), color(color) {}
    static std::shared_ptr<HudQuad> create(double w, double h, uint32_t color = 0xFFFFFF) {
        return std::make_shared<HudQuad>(w, h, color);
    }
    double quadWidth, quadHeight;
    uint32_t color;

protected:
    Rect localRect() const override { return {0, 0, quadWidth, quadHeight}; }
    void draw(Renderer& r, const Matrix2D& m, double alpha) override;
    void addToKey(PictureKey& key) const override;
};

} // namespace plat
