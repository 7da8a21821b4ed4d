#include "game/level/creation/CourseLimits.h"

#include <cmath>
#include <cstdio>

namespace {
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}
} // namespace

std::string CourseLimits::outside(const std::string& what, double v, double limit) {
    if (std::isfinite(v) && std::fabs(v) <= limit) return {};
    return what + " " + number(v) + " is outside " + number(-limit) + ".." + number(limit);
}
