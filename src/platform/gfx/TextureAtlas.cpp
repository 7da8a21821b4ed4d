/*
 * Packs small pictures in rows, called shelves, from left to right, opening a new shelf below when
 * one is full. A lookup tries the entry kept under the picture's address, and on a miss it
 * reserves a cell, premultiplies the pixels on the CPU and uploads them. Cells are not handed back
 * when a picture goes, so the free space only shrinks.
 */
#include "platform/gfx/TextureAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <vector>

namespace plat {

TextureAtlas::TextureAtlas() : texture_(std::make_shared<Texture>(SIZE, SIZE)) {
    // Start transparent, then the white block at the top left.
    std::vector<uint8_t> clear(static_cast<size_t>(SIZE) * 4 * 64, 0);
    glBindTexture(GL_TEXTURE_2D, texture_->id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < SIZE; y += 64)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, SIZE, 64, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    // Four texels in from each side of the 8 by 8 block, so smoothed sampling there meets only
    // white.
    whiteU_ = 4.0 / SIZE;
    whiteV_ = 4.0 / SIZE;
    shelfX_ = 8;
    shelfH_ = 8;
}

// A cell 258 wide at shelfX_ 800 would end at 1058, past 1024, so it starts the next shelf at 0.
// On false nothing is reserved, and a lower cell may still fit later.
bool TextureAtlas::place(int w, int h, int* x, int* y) {
    if (shelfX_ + w > SIZE) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > SIZE) return false;
    *x = shelfX_;
    *y = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

TextureRegion TextureAtlas::find(const ImagePtr& image) {
    if (!image || image->empty() || tooLarge(*image)) return {};
    auto it = entries_.find(image.get());
    if (it != entries_.end()) {
        if (it->second.image.lock() == image) return {texture_, it->second.uv};
        entries_.erase(it); // the address now belongs to another picture
    }
    int w = image->width, h = image->height;
    int x = 0, y = 0;
    if (!place(w + 2, h + 2, &x, &y)) return {};
    // Premultiply, with the border copied from the nearest edge pixel.
    std::vector<uint8_t> px(static_cast<size_t>(w + 2) * (h + 2) * 4);
    for (int yy = 0; yy < h + 2; ++yy)
        for (int xx = 0; xx < w + 2; ++xx) {
            int sx = std::clamp(xx - 1, 0, w - 1), sy = std::clamp(yy - 1, 0, h - 1);
            const uint8_t* s = &image->pixels[(static_cast<size_t>(sy) * w + sx) * 4];
            uint8_t* d = &px[(static_cast<size_t>(yy) * (w + 2) + xx) * 4];
            unsigned a = s[3];
            // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101,
            // where plain division would give 100.
            d[0] = static_cast<uint8_t>((s[0] * a + 127) / 255);
            d[1] = static_cast<uint8_t>((s[1] * a + 127) / 255);
            d[2] = static_cast<uint8_t>((s[2] * a + 127) / 255);
            d[3] = static_cast<uint8_t>(a);
        }
    glBindTexture(GL_TEXTURE_2D, texture_->id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The uv leaves the border out: a picture 32 wide in a cell at x 8 starts at 9 / 1024.
    Rect uv{(x + 1.0) / SIZE, (y + 1.0) / SIZE, static_cast<double>(w) / SIZE, static_cast<double>(h) / SIZE};
    entries_[image.get()] = Entry{image, uv};
    return {texture_, uv};
}

} // namespace plat
