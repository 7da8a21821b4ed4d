/*
 * Splits packed colours into 8-bit channels, computes on them and packs them again through
 * clampByte, so results out of range saturate instead of spilling into the neighbouring channel.
 * Grey is weighted by luminance in the filter but is a plain channel mean in getBrightness and
 * desaturateColor. The methods share no state.
 */
#include "ui/ColorManipulator.h"

#include <algorithm>
#include <cmath>

#include "platform/display/ColorMatrixFilter.h"

namespace {
int channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Truncated and kept within 0..255 (negative factors give 0).
uint32_t clampByte(double v) {
    // Written as a negation so that NaN gives 0 too.
    if (!(v > 0)) return 0;
    return static_cast<uint32_t>(std::min(255.0, std::trunc(v)));
}

uint32_t pack(double r, double g, double b) { return (clampByte(r) << 16) | (clampByte(g) << 8) | clampByte(b); }
} // namespace

plat::FilterPtr ColorManipulator::getDesaturateFilter(double amount) {
    // Each colour row sums to 1, so greys keep their value at any amount; at amount 1 pure red
    // gives 76.5 in all three channels.
    const float a = static_cast<float>(amount), keep = 1 - a;
    const float lr = 0.3f * a, lg = 0.59f * a, lb = 0.11f * a;
    return plat::ColorMatrixFilter::make({lr + keep, lg, lb, 0, 0,  //
                                          lr, lg + keep, lb, 0, 0,  //
                                          lr, lg, lb + keep, 0, 0,  //
                                          0, 0, 0, 1, 0});
}

uint32_t ColorManipulator::ARGBmodifyColorAlpha(uint32_t argb, double factor) {
    return (clampByte(channel(argb, 24) * factor) << 24) | (argb & 0xFFFFFF);
}

uint32_t ColorManipulator::modifyColorBrightness(uint32_t rgb, double factor) { return modifyColor(rgb, factor, factor, factor); }

uint32_t ColorManipulator::modifyColor(uint32_t rgb, double redFactor, double greenFactor, double blueFactor) {
    // 0xC86432 at factor 2 becomes 0xFFC864: red stops at 255 while the others double, which
    // shifts the hue.
    return pack(channel(rgb, 16) * redFactor, channel(rgb, 8) * greenFactor, channel(rgb, 0) * blueFactor);
}

uint32_t ColorManipulator::mixColors(const std::vector<uint32_t>& colours, bool average) {
    double r = 0, g = 0, b = 0;
    for (uint32_t c : colours) {
        r += channel(c, 16);
        g += channel(c, 8);
        b += channel(c, 0);
    }
    // An empty list skips the division and gives black. 0xFF0000 with 0x0000FF sums to 0xFF00FF
    // and averages to 0x7F007F.
    if (average && !colours.empty()) {
        const double n = static_cast<double>(colours.size());
        r = std::trunc(r / n);
        g = std::trunc(g / n);
        b = std::trunc(b / n);
    }
    return pack(r, g, b);
}

uint32_t ColorManipulator::RGB2Hex(int red, int green, int blue) { return pack(red, green, blue); }

std::vector<int> ColorManipulator::Hex2RGB(uint32_t rgb) { return {channel(rgb, 16), channel(rgb, 8), channel(rgb, 0)}; }

bool ColorManipulator::isGray(uint32_t rgb) {
    return channel(rgb, 16) == channel(rgb, 8) && channel(rgb, 8) == channel(rgb, 0);
}

double ColorManipulator::getBrightness(uint32_t rgb) {
    return (channel(rgb, 16) + channel(rgb, 8) + channel(rgb, 0)) / 3.0 / 255.0;
}

uint32_t ColorManipulator::desaturateColor(uint32_t rgb, double amount) {
    const int r = channel(rgb, 16), g = channel(rgb, 8), b = channel(rgb, 0);
    // For 0xFF0000 the mean is 85: amount 1 gives 0x555555, amount 0.5 gives 0xAA2A2A.
    const double m = std::trunc((r + g + b) / 3.0);
    auto mix = [&](int v) { return v * (1 - amount) + m * amount; };
    return pack(mix(r), mix(g), mix(b));
}
