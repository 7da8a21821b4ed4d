#pragma once
#include <memory>

#include "platform/gfx/TextureAtlas.h"
#include "platform/image/Image.h"

namespace plat {

class Renderer;

// A picture on the GPU for the HUD layer. The GL texture is made on first draw, so HUD objects
// can be built (and measured) before a context exists; dispose frees it.
class HudTexture {
public:
    explicit HudTexture(ImagePtr image) : image_(std::move(image)) {}
    static std::shared_ptr<HudTexture> fromImage(ImagePtr image) { return std::make_shared<HudTexture>(std::move(image)); }

    double width() const { return image_ ? image_->width : 0; }
    double height() const { return image_ ? image_->height : 0; }
    const ImagePtr& image() const { return image_; }
    // Where to draw it from; empty once disposed or for an empty picture.
    const TextureRegion& gpu(Renderer& r);
    void dispose();
    bool disposed() const { return disposed_; }

private:
    ImagePtr image_;
    TextureRegion region_;
    bool disposed_ = false;
};

using HudTexturePtr = std::shared_ptr<HudTexture>;

} // namespace plat
