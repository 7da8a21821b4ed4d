#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// A decoded picture: straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, uint32_t argb = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4) { fill(argb); }

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel as 0xAARRGGBB.
    uint32_t argb(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    void setArgb(int x, int y, uint32_t c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = uint8_t(c >> 16);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c);
        p[3] = uint8_t(c >> 24);
    }
    void fill(uint32_t c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) setArgb(x, y, c);
    }
};

// Pictures are shared, never copied: the asset store hands the same pixels to every bitmap.
using ImagePtr = std::shared_ptr<const Image>;

} // namespace plat
