#include "platform/gfx/PremultipliedUpload.h"

#include <algorithm>
#include <vector>

namespace plat {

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
    std::vector<uint8_t> strip(static_cast<size_t>(w) * rows * 4);
    for (int y = 0; y < h; y += rows) {
        const int n = std::min(rows, h - y);
        const uint8_t* src = &image.pixels[static_cast<size_t>(y) * w * 4];
        const size_t bytes = static_cast<size_t>(w) * n * 4;
        for (size_t i = 0; i + 3 < bytes; i += 4) {
            const unsigned a = src[i + 3];
            strip[i + 0] = static_cast<uint8_t>((src[i + 0] * a + 127) / 255);
            strip[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
            strip[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
            strip[i + 3] = static_cast<uint8_t>(a);
        }
        glTexSubImage2D(target, 0, 0, y, w, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
}

} // namespace plat
