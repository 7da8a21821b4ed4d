/*
 * Holds the settings of a drop shadow as plain public fields, which padding and apply read afresh
 * on each call. Nothing is checked or clamped on construction.
 */
#pragma once
#include <cstdint>

#include "platform/display/BitmapFilter.h"

namespace plat {

// The object's blurred silhouette in a colour, moved by distance along angle (degrees).
class DropShadowFilter : public BitmapFilter {
public:
    DropShadowFilter(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false, bool knockout = false,
                     bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}
    // Takes no inner, knockout or hideObject, so these stay false; use the constructor to set
    // them.
    static FilterPtr make(double distance = 4, double angle = 45, uint32_t color = 0, double alpha = 1, double blurX = 4,
                          double blurY = 4, double strength = 1, int quality = 1) {
        return std::make_shared<DropShadowFilter>(distance, angle, color, alpha, blurX, blurY, strength, quality);
    }
    // Room needed beyond the object on each axis, one value for both sides whatever the shadow's
    // direction. An inner shadow stays within the object and needs none.
    void padding(double* x, double* y) const override;
    void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const override;

    double distance, angle;
    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout, hideObject;
};

} // namespace plat
