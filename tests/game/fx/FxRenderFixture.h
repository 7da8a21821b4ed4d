#pragma once
#include <string>

#include "RenderFixture.h"
#include "platform/image/ImageCodec.h"

// The renderer tests' headless window, with the last drawn frame kept as a PNG for looking at.
class FxRenderFixture : public RenderFixture {
protected:
    void save(const std::string& file) {
        plat::Image shot(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                Px p = at(x, y);
                shot.setArgb(x, y, 0xFF000000u | (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | uint32_t(p.b));
            }
        std::string err;
        EXPECT_TRUE(plat::ImageCodec::writePng(shot, file, &err)) << err;
    }
};
