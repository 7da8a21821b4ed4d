/*
 * Draws the shadow in two passes: the source is blurred into a borrowed target, then combined with
 * the source into dst at the shadow's offset. The padding tells how much room that result needs
 * around the object.
 */
#include "platform/display/DropShadowFilter.h"

#include <cmath>

#include "platform/display/BlurFilter.h"
#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/Renderer.h"

namespace plat {

void DropShadowFilter::padding(double* x, double* y) const {
    // Degrees to radians. With distance 4 and angle 45 each axis moves by 2.83, which rounds up to
    // 3 on top of the blur's spread.
    double a = angle * M_PI / 180;
    *x = inner ? 0 : BlurFilter::spread(blurX, quality) + std::ceil(std::abs(std::cos(a) * distance));
    *y = inner ? 0 : BlurFilter::spread(blurY, quality) + std::ceil(std::abs(std::sin(a) * distance));
}

void DropShadowFilter::apply(Renderer& r, const RenderTarget& src, RenderTarget& dst) const {
    double a = angle * M_PI / 180;
    // Both borrowed targets match the source in size and go back to the renderer at the end.
    auto blurred = r.acquireTarget(src.width(), src.height());
    auto tmp = r.acquireTarget(src.width(), src.height());
    r.filters().blur(src, *blurred, *tmp, blurX, blurY, quality);
    r.filters().glow(src, *blurred, dst, color, alpha, strength, std::cos(a) * distance, std::sin(a) * distance, inner,
                     knockout, hideObject);
    r.releaseTarget(std::move(tmp));
    r.releaseTarget(std::move(blurred));
}

} // namespace plat
