#pragma once
#include "platform/text/TextAlign.h"

#include <cstdint>
#include <string>

namespace plat {

// How a run of device-font text looks. Sizes and spacings are in pixels.
struct TextFormat {
    std::string font = "_sans"; // every name resolves to the device family; "_sans" is the usual one
    float size = 12.0f;         // em size in pixels
    uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    float leading = 0.0f;       // extra pixels between two lines
    float letterSpacing = 0.0f; // extra pixels after every character

    bool operator==(const TextFormat&) const = default;
};

} // namespace plat
