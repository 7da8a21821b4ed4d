#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Real numbers to integers without undefined behaviour: a value beyond the target's range
// becomes its nearest end, and a value that is not a number becomes 0. Within the range the
// fraction is dropped (truncated toward zero), as a plain conversion does.
class NumberConversion {
public:
    template <class Int>
    static Int truncate(double v) {
        static_assert(std::numeric_limits<Int>::is_integer);
        if (std::isnan(v)) return 0;
        // The ends as reals: the largest is rounded up to a power of two, so compare with >=.
        constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
        if (v <= lo) return std::numeric_limits<Int>::min();
        if (v >= hi) return std::numeric_limits<Int>::max();
        return static_cast<Int>(v);
    }
    static int toInt(double v) { return truncate<int>(v); }
    static int64_t toInt64(double v) { return truncate<int64_t>(v); }
};
