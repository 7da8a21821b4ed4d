#pragma once
#include <algorithm>
#include <cmath>

#include "platform/gfx/Matrix2D.h"

namespace plat {

// An axis-aligned rectangle. An empty rectangle (no area and no position) joins nothing.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    // The smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The bounds of this rectangle's four corners under m.
    Rect transformed(const Matrix2D& m) const {
        if (isEmpty()) return {};
        double xs[4], ys[4];
        m.apply(x, y, &xs[0], &ys[0]);
        m.apply(right(), y, &xs[1], &ys[1]);
        m.apply(x, bottom(), &xs[2], &ys[2]);
        m.apply(right(), bottom(), &xs[3], &ys[3]);
        double l = *std::min_element(xs, xs + 4), r = *std::max_element(xs, xs + 4);
        double t = *std::min_element(ys, ys + 4), b = *std::max_element(ys, ys + 4);
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace plat
