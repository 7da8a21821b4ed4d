/*
 * Converts straight-alpha pixels to premultiplied RGBA8 and hands them to the texture the caller
 * has bound. uploadPremultiplied makes the storage and lets writePremultiplied fill it;
 * uploadPremultipliedLevels starts the same way, then shrinks the picture level by level with
 * halve. An image that is not whole is ignored by all three.
 */
#include "platform/gfx/PremultipliedUpload.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
uint8_t premultiplied(const uint8_t* texel, int channel) {
    if (channel == 3) return texel[3];
    // Adding 127 rounds to the nearest step instead of down: 200 at alpha 128 is 25600 / 255 =
    // 100.4, stored as 100.
    return static_cast<uint8_t>((texel[channel] * texel[3] + 127) / 255);
}

// One level down from a w x h level whose texels `at` gives (premultiplied).
template <typename Texel>
std::vector<uint8_t> halve(int w, int h, Texel at) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
        // The clamp matters when a side is already 1: both rows are then row 0, so the average
        // still has four samples. With h = 5, nh is 2 and rows 0 to 3 are read.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            uint8_t* o = &out[(static_cast<size_t>(y) * nw + x) * 4];
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                o[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}
} // namespace

void uploadPremultiplied(GLenum target, const Image& image) {
    if (!image.whole()) return;
    glTexImage2D(target, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    writePremultiplied(target, image);
}

void writePremultiplied(GLenum target, const Image& image) {
    if (!image.whole()) return;
    const int w = image.width, h = image.height;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Strips of about 256 KB.
    const int rows = std::clamp(65536 / w, 1, h);
    // A width of 1000 gives 65 rows, or 260000 bytes; a picture wider than 65536 still gets one
    // row at a time.
    std::vector<uint8_t> strip(static_cast<size_t>(w) * rows * 4);
    for (int y = 0; y < h; y += rows) {
        const int n = std::min(rows, h - y);
        const uint8_t* src = &image.pixels[static_cast<size_t>(y) * w * 4];
        const size_t bytes = static_cast<size_t>(w) * n * 4;
        for (size_t i = 0; i + 3 < bytes; i += 4) {
            for (int c = 0; c < 4; ++c) strip[i + static_cast<size_t>(c)] = premultiplied(src + i, c);
        }
        glTexSubImage2D(target, 0, 0, y, w, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
}

void uploadPremultipliedLevels(GLenum target, const Image& image) {
    if (!image.whole()) return;
    uploadPremultiplied(target, image);
    int w = image.width, h = image.height;
    if (w == 1 && h == 1) return;
    // Level 1 straight from the picture, premultiplying as it goes: no whole premultiplied copy.
    std::vector<uint8_t> level = halve(w, h, [&](int x, int y, int c) {
        return premultiplied(&image.pixels[(static_cast<size_t>(y) * image.width + x) * 4], c);
    });
    for (GLint n = 1;; ++n) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(target, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        // The finished level moves aside because halve reads it while building the next one. By
        // now w is that level's own width, so it is the right row length for the lookup.
        const std::vector<uint8_t> above = std::move(level);
        level = halve(w, h, [&](int x, int y, int c) { return above[(static_cast<size_t>(y) * w + x) * 4 + c]; });
    }
}

} // namespace plat
