/*
 * Paints a side view of a course straight from its zip entries. The outline and object list are
 * read through CourseFiles, their extent gives one scale for both axes, and then ground, objects
 * and path are painted in that order, so later ones cover earlier ones. Pieces, objects and path
 * steps with coordinates that are not finite are skipped without a report.
 */
#include "CourseMap.h"

#include <algorithm>
#include <cmath>

#include "CourseFiles.h"
#include "CourseValidator.h"

// Compares whole kinds, as CourseValidator::kindOf returns them, not object names with their
// numbers.
uint32_t CourseMap::colourOf(const std::string& kind) {
    if (kind == "checkp") return 0xff2e7dd7;
    if (kind == "pickup_score") return 0xfff2c230;
    if (kind == "portal") return 0xffb040f0;
    if (kind == "death") return 0xffe02020;
    if (kind == "goal" || kind == "finishsign" || kind == "level_complete") return 0xff101010;
    if (kind == "car" || kind == "boat" || kind == "telephonebooth" || kind == "snowgroomer") return 0xffe07020;
    if (kind == "barrel" || kind == "breakable_wall") return 0xffc03030;
    if (kind == "container" || kind == "tire") return 0xff606060;
    if (kind == "roller" || kind == "moving_roller") return 0xff20a040;
    return 0xff8a5a2a; // boards and the like
}

plat::Image CourseMap::draw(const std::vector<Entry>& entries, int width, const std::vector<Point>& path) {
    std::vector<std::vector<P2>> pieces;
    std::vector<CourseObject> objects;
    for (const Entry& e : entries) {
        std::string id = CourseFiles::classify(e.first);
        std::string error;
        // A second outline replaces the first, while a second object list adds to it. The error
        // text is not used: a list that does not parse leaves the picture without objects.
        if (id == "statics") pieces = CourseFiles::readStatics(e.second);
        if (id == "objects") CourseFiles::readObjects(e.second, &objects, &error);
    }
    // The limits start the wrong way round so that the first finite point sets both ends; with no
    // such point x1 > x0 stays false.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    auto grow = [&](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (const auto& p : pieces)
        for (const P2& q : p) grow(q.x, q.y);
    // Tested before the objects widen the extent, so the outline itself must have some width; the
    // scale below divides by it.
    if (pieces.empty() || width < 16 || !(x1 > x0)) return plat::Image();
    for (const CourseObject& o : objects) grow(o.pos.x, o.pos.y);
    // Deep foundations say little; show from a little under the lowest object or road.
    double scale = width / (x1 - x0);
    // The 8 spare pixels leave about four above and four below: a course 20000 wide and 2000 high
    // in a 1000 pixel picture has scale 0.05 and height 108. At the upper limit the top of the
    // course falls outside the picture.
    int height = std::clamp(int((y1 - y0) * scale) + 8, 64, 4096);
    plat::Image img(width, height, 0xffd8e8f4);
    auto px = [&](double x) { return (x - x0) * scale; };
    // Rows count downwards while y grows upwards, hence the subtraction from the height.
    auto py = [&](double y) { return height - 4 - (y - y0) * scale; };
    // Each convex piece: fill the columns between its lower and upper edge.
    for (const auto& p : pieces) {
        bool ok = p.size() >= 3;
        for (const P2& q : p) ok = ok && std::isfinite(q.x) && std::isfinite(q.y);
        if (!ok) continue;
        double a = 1e300, b = -1e300;
        for (const P2& q : p) {
            a = std::min(a, q.x);
            b = std::max(b, q.x);
        }
        for (int c = std::max(0, int(px(a))); c <= std::min(width - 1, int(px(b))); ++c) {
            // The column is sampled at its centre; lo and hi start reversed so that a column no
            // edge crosses can be told by lo > hi.
            double x = x0 + (c + 0.5) / scale, lo = 1e300, hi = -1e300;
            for (size_t i = 0; i < p.size(); ++i) {
                P2 u = p[i], v = p[(i + 1) % p.size()];
                // A vertical edge would divide by zero below, and its ends belong to the
                // neighbouring edges anyway.
                if (x < std::min(u.x, v.x) || x > std::max(u.x, v.x) || u.x == v.x) continue;
                double y = u.y + (v.y - u.y) * (x - u.x) / (v.x - u.x);
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
            if (lo > hi) continue;
            // The first two rows get the dark surface colour: with the upper edge in row 50, rows
            // 50 and 51 are dark and the rest is lighter.
            for (int r = std::max(0, int(py(hi))); r <= std::min(height - 1, int(py(lo))); ++r)
                img.setArgb(c, r, r <= int(py(hi)) + 1 ? 0xff4a3a2a : 0xffa08060);
        }
    }
    for (const CourseObject& o : objects) {
        std::string kind = CourseValidator::kindOf(o.name);
        if (kind.empty() || !std::isfinite(o.pos.x) || !std::isfinite(o.pos.y)) continue;
        uint32_t col = colourOf(kind);
        int cx = int(px(o.pos.x)), cy = int(py(o.pos.y));
        if (kind == "checkp" || kind == "goal") {
            // The goal fills its whole column; a checkpoint is dashed, two rows drawn and two left
            // out.
            for (int r = 0; r < height; ++r)
                if (kind == "goal" || r % 4 < 2) img.setArgb(cx, r, col);
            continue;
        }
        // Half sizes are at least 2 pixels, so small objects and those without a readable size
        // still show.
        double hw = std::max(2.0, std::isfinite(o.size.x) ? o.size.x * scale / 2 : 2);
        double hh = std::max(2.0, std::isfinite(o.size.y) ? o.size.y * scale / 2 : 2);
        if (kind == "pickup_score" || kind == "portal") hw = hh = 2;
        for (int r = int(cy - hh); r <= int(cy + hh); ++r)
            for (int c = int(cx - hw); c <= int(cx + hw); ++c) img.setArgb(c, r, col);
    }
    // The run's path: a two-pixel line between successive positions.
    for (size_t i = 1; i < path.size(); ++i) {
        auto [ax, ay] = path[i - 1];
        auto [bx, by] = path[i];
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) continue;
        // Samples lie a few game ticks apart; a longer step is a reset to a checkpoint.
        if (std::abs(bx - ax) > 400 || std::abs(by - ay) > 400) continue;
        // One step per pixel along the longer direction leaves no holes: 30 columns and 12 rows
        // take 30 steps. The minimum of 1 avoids dividing by zero when two positions are the same.
        double steps = std::max(1.0, std::ceil(std::max(std::abs(px(bx) - px(ax)), std::abs(py(by) - py(ay)))));
        for (double s = 0; s <= steps; ++s) {
            int c = int(px(ax + (bx - ax) * s / steps)), r = int(py(ay + (by - ay) * s / steps));
            img.setArgb(c, r, 0xff1060ff);
            img.setArgb(c, r - 1, 0xff1060ff);
        }
    }
    return img;
}
