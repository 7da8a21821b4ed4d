/*
 * Draws the texture's region as a quad, passing tint and alpha as colour multipliers, and adds
 * what that drawing depends on to the key.
 */
#include "platform/hud/HudImage.h"

#include "platform/gfx/Renderer.h"

namespace plat {

Rect HudImage::localRect() const {
    if (!texture_) return {};
    return {0, 0, texture_->width(), texture_->height()};
}

void HudImage::draw(Renderer& r, const Matrix2D& m, double alpha) {
    if (!texture_) return;
    const TextureRegion& t = texture_->gpu(r);
    if (!t) return;
    ColorTransform ct;
    // Each colour byte becomes a factor in 0..1: 0xFF8000 gives 1, 0.502 and 0.
    ct.redMultiplier = ((color >> 16) & 0xFF) / 255.0;
    ct.greenMultiplier = ((color >> 8) & 0xFF) / 255.0;
    ct.blueMultiplier = (color & 0xFF) / 255.0;
    ct.alphaMultiplier = alpha;
    r.drawQuad(*t.texture, smoothing, m, localRect(), t.uv, ct);
}

void HudImage::addToKey(PictureKey& key) const {
    HudObject::addToKey(key);
    key.add(static_cast<const void*>(texture_.get()));
    // The address stays the same when a texture is disposed, so that state is added by itself.
    key.add(texture_ && texture_->disposed());
    key.add(color);
    key.add(smoothing);
}

} // namespace plat
