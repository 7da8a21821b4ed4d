#pragma once
#include <map>
#include <memory>

#include "platform/gfx/Rect.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"

namespace plat {

// A part of a texture: what one picture occupies (uv in 0..1).
struct TextureRegion {
    TexturePtr texture;
    Rect uv{0, 0, 1, 1};
    explicit operator bool() const { return texture != nullptr; }
};

// Small pictures packed into one shared texture, with a white block for solid fills, so that a
// screen of icons, buttons and fills goes to the GPU in few batches. Each picture gets a one-pixel
// border copied from its edges, so smoothed drawing does not bleed in from its neighbours.
class TextureAtlas {
public:
    static constexpr int SIZE = 1024;
    static constexpr int MAX_PICTURE = 256; // larger pictures get a texture of their own
    // Too large for the atlas: such a picture gets a texture of its own.
    static bool tooLarge(const Image& image) { return image.width > MAX_PICTURE || image.height > MAX_PICTURE; }

    TextureAtlas();
    // The picture's place in the atlas, packing it on first use; empty when it does not fit.
    TextureRegion find(const ImagePtr& image);
    const TexturePtr& texture() const { return texture_; }
    // uv of the middle of the white block.
    double whiteU() const { return whiteU_; }
    double whiteV() const { return whiteV_; }

private:
    bool place(int w, int h, int* x, int* y);
    struct Entry {
        std::weak_ptr<const Image> image;
        Rect uv;
    };
    TexturePtr texture_;
    std::map<const Image*, Entry> entries_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    double whiteU_ = 0, whiteV_ = 0;
};

} // namespace plat
