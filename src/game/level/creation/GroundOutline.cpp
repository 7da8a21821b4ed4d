/*
 * Turns the text of a ground outline into convex polygons in physics units, in two stages. parse
 * cuts the text into runs of vertex lines and checks numbers, coordinates and counts. makePolygon
 * then takes one such piece, orders its points around their centre and refuses shapes that cannot
 * be one polygon. The number of points and the shape are judged only in the second stage, so parse
 * also passes on a piece of two points or of twenty.
 */
#include "game/level/creation/GroundOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/level/Level.h"
#include "game/level/creation/CourseLimits.h"
#include "platform/core/SafeText.h"

namespace {

// Keeps empty fields: two blanks in a row yield an empty one, and a text ending in a newline
// yields a last empty line, which closes the final run in parse.
std::vector<std::string> splitAt(const std::string& s, char c) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        size_t at = s.find(c, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// The whole field must be used up: "12" reads, while "12x", "inf" and an empty field do not.
bool readNumber(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(*v);
}

} // namespace

// After a failure, pieces still holds the runs completed before the bad line.
bool GroundOutline::parse(const std::string& text, std::vector<Piece>* pieces, std::string* error, bool* openTail) {
    pieces->clear();
    if (openTail) *openTail = false;
    const std::vector<std::string> lines = splitAt(text, '\n');
    bool prevVertex = false;
    size_t vertices = 0;
    Piece open;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool vertex = line.starts_with("v ");
        if (vertex) {
            if (!prevVertex) {
                open = Piece();
                open.firstLine = static_cast<int>(i + 1);
            }
            const std::vector<std::string> f = splitAt(line, ' ');
            double x = 0, y = 0;
            const std::string where = "ground outline line " + std::to_string(i + 1);
            // z is not looked at, so "v 1 2" passes; a double blank before x or y makes an empty
            // field and fails.
            if (f.size() < 3 || !readNumber(f[1], &x) || !readNumber(f[2], &y)) {
                if (error) *error = where + " has no readable x and y: " + plat::SafeText::quote(line);
                return false;
            }
            for (const auto& [axis, v] : {std::pair{"x", x}, std::pair{"y", y}}) {
                const std::string why = CourseLimits::outside(std::string("vertex ") + axis, v, CourseLimits::MAX_COORDINATE);
                if (!why.empty()) {
                    if (error) *error = where + ": " + why;
                    return false;
                }
            }
            if (++vertices > CourseLimits::MAX_GROUND_VERTICES) {
                if (error) *error = "the ground outline holds more than the " + std::to_string(CourseLimits::MAX_GROUND_VERTICES) +
                                    " vertices a course may hold";
                return false;
            }
            // "v 120 -30 0" becomes the point (12, 3).
            open.points.push_back(Level::toPhys(x, y));
        } else if (prevVertex) {
            // A run is stored only when a line of another kind, a blank one included, follows it.
            if (pieces->size() >= CourseLimits::MAX_GROUND_PIECES) {
                if (error) *error = "the ground outline holds more than the " + std::to_string(CourseLimits::MAX_GROUND_PIECES) +
                                    " pieces a course may hold";
                return false;
            }
            pieces->push_back(open);
        }
        prevVertex = vertex;
    }
    if (prevVertex && openTail) *openTail = true;
    return true;
}

bool GroundOutline::makePolygon(const Piece& piece, Polygon* out, std::string* error) {
    const std::string where = "ground piece at line " + std::to_string(piece.firstLine);
    const size_t n = piece.points.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) {
        if (error) *error = where + " has " + std::to_string(n) + " points (3 to 8 are allowed)";
        return false;
    }
    // The mean of the points lies inside a convex outline with area, so sorting by angle around it
    // gives the order along the edge, whatever order the file has.
    double cx = 0, cy = 0;
    for (const b2Vec2& p : piece.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            if (error) *error = where + " has a point that is not a finite number";
            return false;
        }
        cx += p.x;
        cy += p.y;
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    struct P {
        b2Vec2 v;
        double angle;
    };
    std::vector<P> pts;
    for (const b2Vec2& p : piece.points) {
        const b2Vec2 r(static_cast<float>(p.x - cx), static_cast<float>(p.y - cy));
        pts.push_back({r, std::atan2(static_cast<double>(r.y), static_cast<double>(r.x))});
    }
    // Ascending angle; equal angles keep their file order.
    std::stable_sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.angle < b.angle; });
    // The physics engine welds points closer than this and replaces a degenerate hull by a box.
    const double weld = 0.5 * b2_linearSlop;
    // Twice the signed area. Ascending angles run counter-clockwise, so a proper outline sums to a
    // positive value.
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2 a = pts[i].v, b = pts[(i + 1) % n].v, c = pts[(i + 2) % n].v;
        // Compares each pair once, not just neighbours.
        for (size_t j = i + 1; j < n; ++j) {
            if (b2DistanceSquared(a, pts[j].v) < weld * weld) {
                if (error) *error = where + " has two points at the same place";
                return false;
            }
        }
        // The turn from edge ab to edge bc: (0,0), (1,0), (1,1) gives 1*1 - 0*0 = 1, a left turn.
        // A right turn is negative; the small tolerance lets points along a straight edge pass.
        const double cross = static_cast<double>(b.x - a.x) * (c.y - b.y) - static_cast<double>(b.y - a.y) * (c.x - b.x);
        if (cross < -1e-6) {
            if (error) *error = where + " is not convex";
            return false;
        }
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area / 2 <= 1e-6) {
        if (error) *error = where + " has no area";
        return false;
    }
    // out is written only after the checks have passed, so a refused piece leaves it untouched.
    out->centre = b2Vec2(static_cast<float>(cx), static_cast<float>(cy));
    out->points.clear();
    for (const P& p : pts) out->points.push_back(p.v);
    return true;
}
