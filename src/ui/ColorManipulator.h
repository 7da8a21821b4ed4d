#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/BitmapFilter.h"

// Small colour helpers on 0xRRGGBB colours (0xAARRGGBB where named so).
class ColorManipulator {
public:
    // Grey by luminance: amount 1 is full grey, 0 no change.
    static plat::FilterPtr getDesaturateFilter(double amount = 1);
    static uint32_t ARGBmodifyColorAlpha(uint32_t argb, double factor);
    static uint32_t modifyColorBrightness(uint32_t rgb, double factor);
    static uint32_t modifyColor(uint32_t rgb, double redFactor, double greenFactor, double blueFactor);
    // Byte-wise sum, or mean when average; each byte capped at 255.
    static uint32_t mixColors(const std::vector<uint32_t>& colours, bool average = false);
    static uint32_t RGB2Hex(int red, int green, int blue);
    static std::vector<int> Hex2RGB(uint32_t rgb);
    static bool isGray(uint32_t rgb);
    static double getBrightness(uint32_t rgb);
    static uint32_t desaturateColor(uint32_t rgb, double amount);
};
