#pragma once
#include <cstdint>

namespace plat {

// Per-channel multipliers and offsets (offsets in 0..255, like the classic runtime):
// channel' = channel * multiplier + offset, applied to straight (not premultiplied) colour.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Parent after child: the result of applying *this to colours already transformed by inner.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = inner.redOffset * redMultiplier + redOffset;
        r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }
    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace plat
