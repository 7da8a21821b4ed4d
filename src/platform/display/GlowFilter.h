/*
 * Holds the settings of a glow as public fields, read by padding and apply at the time of each
 * call. Values are stored as given, without clamping.
 */
#pragma once
#include <cstdint>

#include "platform/display/BitmapFilter.h"

namespace plat {

// A coloured halo from the object's blurred outline: outside it (an outline for text) or inside.
class GlowFilter : public BitmapFilter {
public:
    GlowFilter(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality), inner(inner),
          knockout(knockout) {}
    // Unlike the constructor, gives a shared pointer of the base filter type, and takes the same
    // arguments with the same defaults.
    static FilterPtr make(uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                          double strength = 2, int quality = 1, bool inner = false, bool knockout = false) {
        return std::make_shared<GlowFilter>(color, alpha, blurX, blurY, strength, quality, inner, knockout);
    }
    // Extra room per axis, the same on both sides; it depends on blurX, blurY, quality and inner,
    // not on strength.
    void padding(double* x, double* y) const override;
    void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const override;

    uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
};

} // namespace plat
