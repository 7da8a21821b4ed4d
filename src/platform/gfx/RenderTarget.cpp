/*
 * Creates a framebuffer that draws into a texture of its own and notes whether GL finds it
 * complete.
 */
#include "platform/gfx/RenderTarget.h"

#include <SDL.h>

namespace plat {

RenderTarget::RenderTarget(int width, int height) : texture_(std::make_shared<Texture>(width, height)) {
    // The caller's framebuffer is bound again at the end, so making a target in mid-frame does not
    // redirect drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->id(), 0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

RenderTarget::~RenderTarget() {
    if (fbo_ && SDL_GL_GetCurrentContext()) glDeleteFramebuffers(1, &fbo_);
}

} // namespace plat
