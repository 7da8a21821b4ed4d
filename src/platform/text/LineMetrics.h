#pragma once

namespace plat {

// Vertical metrics of one line of device-font text, in pixels.
struct LineMetrics {
    float ascent = 0.0f;  // baseline below the line's top
    float descent = 0.0f; // line's bottom below the baseline (positive)
    float leading = 0.0f; // extra space before the next line

    float height() const { return ascent + descent; }
};

} // namespace plat
