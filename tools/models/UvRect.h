#pragma once
// A rectangle of a picture in texture coordinates (v = 0 is the picture's bottom row).
#include <glm/glm.hpp>

struct UvRect {
    double u0 = 0.0, v0 = 0.0, u1 = 1.0, v1 = 1.0;

    glm::dvec2 at(double s, double t) const { return {u0 + (u1 - u0) * s, v0 + (v1 - v0) * t}; }

    // The usual layout of an object picture: a side view over the top half, a view from above
    // in the bottom-left quarter and a view from the front in the bottom-right quarter.
    static UvRect sideBand() { return {0.0, 0.5, 1.0, 1.0}; }
    static UvRect topQuarter() { return {0.0, 0.0, 0.5, 0.5}; }
    static UvRect frontQuarter() { return {0.5, 0.0, 1.0, 0.5}; }
};
