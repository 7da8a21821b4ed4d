/*
 * Maps an environment name to a fixed set of colours by exact, case-sensitive comparison. A name
 * that matches none of the tests gets the desert set, so a misspelling appears as desert colours
 * and not as an error.
 */
#pragma once
// Colours of the four environments, shared by textures, sky boxes, thumbnails and the start picture.
#include "Canvas.h"

#include <string>

namespace art {

// paletteFor fills these by position, so a field inserted or moved here shifts the colours in each
// of its lists.
struct Palette {
    Rgba skyTop, skyHorizon, fog, sun;
    Rgba far, mid, ground, groundDark, accent, accent2;
};

inline Palette paletteFor(const std::string& env) {
    if (env == "city")
        return {hex(0x3c5a78), hex(0xe2b27a), hex(0x9b753f), hex(0xffe2a8),
                hex(0x6b7689), hex(0x4b5566), hex(0x55585e), hex(0x34363b), hex(0x2fa3a0), hex(0xa9503a)};
    if (env == "arctic")
        return {hex(0x5d8fc9), hex(0xe9f3fb), hex(0xffffff), hex(0xfffbe8),
                hex(0xb4c9de), hex(0x8ea7c0), hex(0xf3f8fc), hex(0xa9c4dc), hex(0x4a5d73), hex(0xd8453a)};
    if (env == "tropical")
        return {hex(0x2a78c8), hex(0xa6e3f2), hex(0x3770a9), hex(0xfff6c8),
                hex(0x4f9f7a), hex(0x2f7d4f), hex(0xf0d9a0), hex(0xc9aa6b), hex(0x1fc2c0), hex(0xf2735a)};
    // desert
    return {hex(0x4e86c4), hex(0xf3c48a), hex(0xcd8a48), hex(0xfff0c0),
            hex(0xc98a5a), hex(0xb3683c), hex(0xe3b06a), hex(0xbf8340), hex(0xa8452b), hex(0x6d8f3a)};
}

} // namespace art
