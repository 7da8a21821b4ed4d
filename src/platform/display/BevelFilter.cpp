/*
 * Makes the bevel in two steps: a blurred copy of the object, then a pass that combines this copy
 * with the sharp source.
 */
#include "platform/display/BevelFilter.h"

#include <cmath>

#include "platform/display/BlurFilter.h"
#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/Renderer.h"

namespace plat {

// With the defaults, blur 4 at quality 1 spreads 3 pixels and distance 4 adds 4, so each side gets
// 7.
void BevelFilter::padding(double* x, double* y) const {
    // Inner: it draws only inside the object, but the blur must see transparent room around it.
    *x = BlurFilter::spread(blurX, quality) + std::ceil(distance);
    *y = BlurFilter::spread(blurY, quality) + std::ceil(distance);
}

void BevelFilter::apply(Renderer& r, const RenderTarget& src, RenderTarget& dst) const {
    double a = angle * M_PI / 180;
    auto blurred = r.acquireTarget(src.width(), src.height());
    auto tmp = r.acquireTarget(src.width(), src.height());
    r.filters().blur(src, *blurred, *tmp, blurX, blurY, quality);
    // The angle becomes a pixel offset: 45 degrees at distance 4 gives about 2.83 on both axes.
    r.filters().bevel(src, *blurred, dst, highlightColor, highlightAlpha, shadowColor, shadowAlpha, strength,
                      std::cos(a) * distance, std::sin(a) * distance, knockout);
    r.releaseTarget(std::move(tmp));
    r.releaseTarget(std::move(blurred));
}

} // namespace plat
