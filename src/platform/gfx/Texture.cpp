#include "platform/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gfx/PremultipliedUpload.h"

namespace plat {

Texture::Texture(int width, int height, bool twoChannels) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    if (twoChannels) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_GREEN);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
    // Textures may outlive the context at process exit; GL calls without one are not allowed.
    if (id_ && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &id_);
}

namespace {

// The two colours a picture mixes, and each texel's share of the light one times its coverage,
// if every covered texel is such a mix: a texel's premultiplied colour may be off from the mix
// by at most 1.5 steps. Texels wholly clear mix nothing.
bool twoTones(const Image& image, uint8_t dark[3], uint8_t light[3], std::vector<uint8_t>* shares) {
    const size_t n = static_cast<size_t>(image.width) * image.height;
    const uint8_t* px = image.pixels.data();
    // The tones: the darkest and the lightest opaque texel.
    int darkSum = 1000, lightSum = -1;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = px + i * 4;
        if (p[3] != 255) continue;
        const int sum = p[0] + p[1] + p[2];
        if (sum < darkSum) darkSum = sum, std::copy_n(p, 3, dark);
        if (sum > lightSum) lightSum = sum, std::copy_n(p, 3, light);
    }
    if (lightSum < 0 || lightSum - darkSum < 48) return false;
    shares->resize(n);
    float d2 = 0; // the tones' distance, squared
    for (int c = 0; c < 3; ++c) d2 += static_cast<float>((light[c] - dark[c]) * (light[c] - dark[c]));
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = px + i * 4;
        const float a = p[3] / 255.0f;
        // The share that best matches the three channels, weighted by how far the tones differ.
        float t = 0;
        for (int c = 0; c < 3; ++c) t += static_cast<float>(p[c] - dark[c]) * static_cast<float>(light[c] - dark[c]);
        t = std::clamp(t / d2, 0.0f, 1.0f);
        const auto share = static_cast<uint8_t>(std::lround(t * a * 255.0f));
        (*shares)[i] = share;
        if (p[3] == 0) continue;
        const float kept = static_cast<float>(share) / 255.0f;
        for (int c = 0; c < 3; ++c) {
            const float mixed = dark[c] * (a - kept) + light[c] * kept, wanted = p[c] * a;
            if (std::fabs(mixed - wanted) > 1.5f) return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<Texture> Texture::fromTwoToneImage(const Image& image) {
    if (!image.whole()) return nullptr;
    uint8_t dark[3], light[3];
    std::vector<uint8_t> shares;
    if (!twoTones(image, dark, light, &shares)) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height, true);
    // Share and coverage side by side, a strip of rows at a time.
    const int rows = std::max(1, 65536 / image.width);
    std::vector<uint8_t> strip(static_cast<size_t>(image.width) * rows * 2);
    glBindTexture(GL_TEXTURE_2D, t->id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y0 = 0; y0 < image.height; y0 += rows) {
        const int h = std::min(rows, image.height - y0);
        for (size_t i = 0, n = static_cast<size_t>(image.width) * h; i < n; ++i) {
            const size_t src = static_cast<size_t>(y0) * image.width + i;
            strip[i * 2] = shares[src];
            strip[i * 2 + 1] = image.pixels[src * 4 + 3];
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, image.width, h, GL_RG, GL_UNSIGNED_BYTE, strip.data());
    }
    ColorTransform tone;
    tone.redMultiplier = (light[0] - dark[0]) / 255.0;
    tone.greenMultiplier = (light[1] - dark[1]) / 255.0;
    tone.blueMultiplier = (light[2] - dark[2]) / 255.0;
    tone.redOffset = dark[0];
    tone.greenOffset = dark[1];
    tone.blueOffset = dark[2];
    t->tone_ = tone;
    return t;
}

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    if (!image.whole()) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->upload(image);
    return t;
}

void Texture::upload(const Image& image) {
    if (!image.whole()) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    if (tone_) {
        // Full colour from now on: new storage, sampled as it is.
        tone_.reset();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_GREEN);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_BLUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ALPHA);
        width_ = -1;
    }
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
