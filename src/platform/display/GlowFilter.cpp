/*
 * Blurs the source into a borrowed target and combines the two into dst as a coloured glow.
 * Padding reserves the blur's spread around the object, or nothing for an inner glow.
 */
#include "platform/display/GlowFilter.h"

#include "platform/display/BlurFilter.h"
#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/Renderer.h"

namespace plat {

void GlowFilter::padding(double* x, double* y) const {
    *x = inner ? 0 : BlurFilter::spread(blurX, quality);
    *y = inner ? 0 : BlurFilter::spread(blurY, quality);
}

void GlowFilter::apply(Renderer& r, const RenderTarget& src, RenderTarget& dst) const {
    auto blurred = r.acquireTarget(src.width(), src.height());
    auto tmp = r.acquireTarget(src.width(), src.height());
    r.filters().blur(src, *blurred, *tmp, blurX, blurY, quality);
    // The zero offsets keep the glow centred on the object, and the last argument keeps the object
    // itself shown.
    r.filters().glow(src, *blurred, dst, color, alpha, strength, 0, 0, inner, knockout, false);
    r.releaseTarget(std::move(tmp));
    r.releaseTarget(std::move(blurred));
}

} // namespace plat
