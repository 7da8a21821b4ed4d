/*
 * Blurs straight from source to destination, borrowing one scratch target from the renderer's
 * pool.
 */
#include "platform/display/BlurFilter.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/Renderer.h"

namespace plat {

double BlurFilter::spread(double blur, int quality) {
    // Blur 4 at quality 3 gives 2 * 3 + 1 = 7; a negative blur counts as 0 and leaves 1.
    return std::ceil(std::max(0.0, blur / 2) * std::clamp(quality, 1, 15)) + 1;
}

void BlurFilter::padding(double* x, double* y) const {
    *x = spread(blurX, quality);
    *y = spread(blurY, quality);
}

void BlurFilter::apply(Renderer& r, const RenderTarget& src, RenderTarget& dst) const {
    auto tmp = r.acquireTarget(src.width(), src.height());
    r.filters().blur(src, dst, *tmp, blurX, blurY, quality);
    r.releaseTarget(std::move(tmp));
}

} // namespace plat
