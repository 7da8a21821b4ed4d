#include "platform/display/Bitmap.h"

#include "platform/gfx/Renderer.h"

namespace plat {

Bitmap::Bitmap(ImagePtr image, bool smoothing) : image_(std::move(image)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(ImagePtr image) {
    if (image == image_) return;
    image_ = std::move(image);
    region_ = {};
    invalidate();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    invalidate();
}

Rect Bitmap::contentBounds() const {
    if (!image_ || image_->empty()) return {};
    return {0, 0, static_cast<double>(image_->width), static_cast<double>(image_->height)};
}

void Bitmap::renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) {
    if (!image_ || image_->empty()) return;
    if (!region_) {
        region_ = r.region(image_);
        // A picture too large for the shared atlas has a texture of its own, which this bitmap
        // holds from now on: the decoded pixels are let go and only the size is kept (the
        // asset store decodes the picture again when a screen asks for it anew).
        const bool own = TextureAtlas::tooLarge(*image_);
        if (region_ && own && !image_->pixels.empty()) {
            auto size = std::make_shared<Image>();
            size->width = image_->width;
            size->height = image_->height;
            image_ = std::move(size);
        }
    }
    if (!region_) return;
    r.drawQuad(*region_.texture, smoothing_, m, contentBounds(), region_.uv, ct);
}

} // namespace plat
