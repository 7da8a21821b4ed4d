#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <optional>

#include "platform/gfx/ColorTransform.h"
#include "platform/image/Image.h"

namespace plat {

// A GL texture holding premultiplied RGBA. Row 0 of the texture (v = 0) is the picture's top row.
// Sampling (smoothing, repeat) is chosen per draw by the renderer, so one texture serves bitmaps
// drawn both ways.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    // An uninitialised texture of the given size (render targets), of full colour or of the two
    // channels of a two-tone picture.
    Texture(int width, int height, bool twoChannels = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads a straight-alpha picture, premultiplying it. Null when the picture is empty.
    static std::shared_ptr<Texture> fromImage(const Image& image);
    // A picture whose every texel is one colour, another, or a mix of the two (a bitmap font's
    // page: fill and outline) is held in two channels, the share of the second colour and the
    // coverage, in half the memory. Null when the picture is not so made.
    static std::shared_ptr<Texture> fromTwoToneImage(const Image& image);
    // For a two-tone texture, what turns its texels back into the picture's colours: it samples
    // as (share, share, share, coverage) and the renderer applies this before the draw's own
    // colour transform. Null for a texture of full colour.
    const ColorTransform* tone() const { return tone_ ? &*tone_ : nullptr; }
    // Replaces the contents (the size may change); a two-tone texture becomes one of full colour.
    void upload(const Image& image);

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Sampler state last set on this texture (kept so the renderer only changes what differs).
    bool smoothing = true;
    bool repeat = false;

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::optional<ColorTransform> tone_;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace plat
