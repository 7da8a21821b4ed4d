#pragma once
#include <GLES3/gl3.h>

#include <memory>

#include "platform/gfx/Texture.h"

namespace plat {

// An offscreen colour buffer (framebuffer object) whose texture can be drawn like any other.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool valid() const { return fbo_ != 0 && complete_; }
    GLuint framebuffer() const { return fbo_; }
    const TexturePtr& texture() const { return texture_; }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

private:
    GLuint fbo_ = 0;
    bool complete_ = false;
    TexturePtr texture_;
};

using RenderTargetPtr = std::shared_ptr<RenderTarget>;

} // namespace plat
