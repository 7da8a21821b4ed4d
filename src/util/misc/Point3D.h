#pragma once
#include <limits>

// A 3D point; not a number until set.
class Point3D {
public:
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    double z = std::numeric_limits<double>::quiet_NaN();
};
