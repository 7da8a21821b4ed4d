/*
 * Holds the settings of a bevel as plain public values, which padding() and apply() read afresh on
 * each call. An object's filter cache is not told when a value changes, so a new look needs
 * setFilters() or invalidate() on the object that uses the filter.
 */
#pragma once
#include <cstdint>

#include "platform/display/BitmapFilter.h"

namespace plat {

// An inner bevel: a highlight on the edges facing away from angle, a shadow on those facing it.
class BevelFilter : public BitmapFilter {
public:
    BevelFilter(double distance = 4, double angle = 45, uint32_t highlightColor = 0xFFFFFF, double highlightAlpha = 1,
                uint32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4, double blurY = 4, double strength = 1,
                int quality = 1, bool knockout = false)
        : distance(distance), angle(angle), highlightColor(highlightColor), highlightAlpha(highlightAlpha),
          shadowColor(shadowColor), shadowAlpha(shadowAlpha), blurX(blurX), blurY(blurY), strength(strength),
          quality(quality), knockout(knockout) {}
    // Takes no knockout, so filters made here have it off; the result points to a const filter,
    // whose values can't be changed through it.
    static FilterPtr make(double distance = 4, double angle = 45, uint32_t highlightColor = 0xFFFFFF,
                          double highlightAlpha = 1, uint32_t shadowColor = 0, double shadowAlpha = 1, double blurX = 4,
                          double blurY = 4, double strength = 1, int quality = 1) {
        return std::make_shared<BevelFilter>(distance, angle, highlightColor, highlightAlpha, shadowColor, shadowAlpha,
                                             blurX, blurY, strength, quality);
    }
    void padding(double* x, double* y) const override;
    void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const override;

    // The distance is in pixels and the angle in degrees; apply() converts it to radians.
    double distance, angle;
    uint32_t highlightColor;
    double highlightAlpha;
    uint32_t shadowColor;
    double shadowAlpha, blurX, blurY, strength;
    int quality;
    bool knockout;
};

} // namespace plat
