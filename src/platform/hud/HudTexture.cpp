/*
 * Asks the renderer for a picture's texture region on first use and keeps it until disposal, which
 * is final.
 */
#include "platform/hud/HudTexture.h"

#include "platform/gfx/Renderer.h"

namespace plat {

const TextureRegion& HudTexture::gpu(Renderer& r) {
    static const TextureRegion none;
    if (disposed_ || !image_) return none;
    if (!region_) region_ = r.region(image_);
    return region_;
}

void HudTexture::dispose() {
    disposed_ = true;
    region_ = {};
}

} // namespace plat
