#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/image/Image.h"

// A side view of one course for a quick look: the ground outline filled, each object drawn
// as a small mark coloured by its kind, checkpoints as posts and the goal as a band.
class CourseMap {
public:
    using Entry = std::pair<std::string, std::string>; // full name in the zip, content

    // The picture is `width` pixels wide; its height follows the course's extent (at least
    // 64). An empty picture when the entries hold no ground outline.
    static plat::Image draw(const std::vector<Entry>& entries, int width);
    // The colour (0xAARRGGBB) a kind is drawn in.
    static uint32_t colourOf(const std::string& kind);
};
