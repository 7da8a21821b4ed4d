/*
 * Passes the 20 matrix values to the filter processor, needing no scratch target of its own.
 */
#include "platform/display/ColorMatrixFilter.h"

#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/Renderer.h"

namespace plat {

void ColorMatrixFilter::apply(Renderer& r, const RenderTarget& src, RenderTarget& dst) const {
    r.filters().colorMatrix(src, dst, matrix.data());
}

} // namespace plat
