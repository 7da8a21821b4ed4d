#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/gfx/TextureAtlas.h"
#include "platform/image/Image.h"

namespace plat {

// A shared picture drawn at its own size (stretch it with width/height or scale). Not a pointer
// target itself: a hit anywhere on its rectangle goes to its parent.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(ImagePtr image = nullptr, bool smoothing = false);
    static std::shared_ptr<Bitmap> create(ImagePtr image = nullptr, bool smoothing = false) {
        return std::make_shared<Bitmap>(std::move(image), smoothing);
    }

    // The picture; once a large one has been drawn, only its size (the pixels are in its texture).
    const ImagePtr& bitmapData() const { return image_; }
    void setBitmapData(ImagePtr image);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);
    bool interactive() const override { return false; }

protected:
    Rect contentBounds() const override;
    bool hitContent(double x, double y) const override { return contentBounds().contains(x, y); }
    void renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override;

private:
    ImagePtr image_;
    TextureRegion region_;
    bool smoothing_;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

} // namespace plat
