#pragma once
#include <cstddef>
#include <string>

// What a course may hold, checked where its files are read. The numbers sit far beyond what
// a long course needs (some 30,000 world units, a few hundred objects) and far inside what
// the physics engine handles: it aborts on bodies made of infinite or not-a-number values,
// and its solvers crawl on absurd sizes and counts.
class CourseLimits {
public:
    static constexpr double MAX_COORDINATE = 200000; // world units from the origin, any axis
    static constexpr double MAX_ROTATION = 3600;     // degrees either way, any axis
    static constexpr double MAX_SIZE = 20000;        // full extent in world units, any axis
    static constexpr size_t MAX_OBJECTS = 3000;      // entries of the object list
    static constexpr size_t MAX_GROUND_PIECES = 20000;
    static constexpr size_t MAX_GROUND_VERTICES = 200000;

    // Empty when v lies within -limit..limit, else why not: "<what> <value> is outside -L..L".
    static std::string outside(const std::string& what, double v, double limit);
};
