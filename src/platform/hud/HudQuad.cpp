/*
 * Fills a rectangle with one colour, and adds its size and colour to the key so that changing
 * either shows.
 */
#include "platform/hud/HudQuad.h"

#include "platform/gfx/Renderer.h"

namespace plat {

void HudQuad::draw(Renderer& r, const Matrix2D& m, double alpha) {
    r.fillRect(m, localRect(), color, alpha, ColorTransform{});
}

void HudQuad::addToKey(PictureKey& key) const {
    HudObject::addToKey(key);
    key.add(quadWidth);
    key.add(quadHeight);
    key.add(color);
}

} // namespace plat
