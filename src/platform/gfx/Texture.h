#pragma once
#include <GLES3/gl3.h>

#include <memory>

#include "platform/image/Image.h"

namespace plat {

// A GL texture holding premultiplied RGBA. Row 0 of the texture (v = 0) is the picture's top row.
// Sampling (smoothing, repeat) is chosen per draw by the renderer, so one texture serves bitmaps
// drawn both ways.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    // An uninitialised texture of the given size (render targets).
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads a straight-alpha picture, premultiplying it. Null when the picture is empty.
    static std::shared_ptr<Texture> fromImage(const Image& image);
    // Replaces the contents (the size may change).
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
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace plat
