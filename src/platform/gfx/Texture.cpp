#include "platform/gfx/Texture.h"

#include <SDL.h>

#include "platform/gfx/PremultipliedUpload.h"

namespace plat {

Texture::Texture(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
    // Textures may outlive the context at process exit; GL calls without one are not allowed.
    if (id_ && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &id_);
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->upload(image);
    return t;
}

void Texture::upload(const Image& image) {
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    // The storage stays while the size does: made with the texture, or by the last upload.
    if (image.width != width_ || image.height != height_) {
        width_ = image.width;
        height_ = image.height;
        uploadPremultiplied(GL_TEXTURE_2D, image);
    } else {
        writePremultiplied(GL_TEXTURE_2D, image);
    }
}

} // namespace plat
