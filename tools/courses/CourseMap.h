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

    using Point = std::pair<double, double>; // world x, y

    // The picture is `width` pixels wide; its height follows the course's extent (at least
    // 64). An empty picture when the entries hold no ground outline. `path`, when given, is
    // drawn over it as a line (the chassis positions of a run).
    static plat::Image draw(const std::vector<Entry>& entries, int width, const std::vector<Point>& path = {});
    // The colour (0xAARRGGBB) a kind is drawn in.
    static uint32_t colourOf(const std::string& kind);
};
