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
    // A negative size makes an empty picture.
    Image(int w, int h, uint32_t argb = 0)
        : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0), pixels(static_cast<size_t>(width) * height * 4) {
        fill(argb);
    }

    bool empty() const { return width <= 0 || height <= 0; }
    // Not empty, and a pixel for every place (a picture kept only for its size has none).
    bool whole() const { return !empty() && pixels.size() >= static_cast<size_t>(width) * height * 4; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && whole(); }
    // Pixel as 0xAARRGGBB; 0 (transparent black) outside the picture.
    uint32_t argb(int x, int y) const {
        if (!contains(x, y)) return 0;
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    // Outside the picture nothing is written.
    void setArgb(int x, int y, uint32_t c) {
        if (!contains(x, y)) return;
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
