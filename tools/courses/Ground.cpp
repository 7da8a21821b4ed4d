/*
 * Builds the ground out of convex pieces and finds its surface height. After start, each lineTo
 * lays one piece from the cursor and moves the cursor to its end, so successive steps join. The
 * height queries search all pieces, including those from addPiece, and write *y only when they
 * return true.
 */
#include "Ground.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void Ground::start(double x, double y, const std::string& group) {
    started_ = true;
    cursor_ = {x, y};
    group_ = group;
}

void Ground::lineTo(double x, double y) {
    if (!started_) throw std::runtime_error("the road has not started");
    // A step has to be more than 0.5 long, so no piece is without width.
    if (x <= cursor_.x + 0.5) throw std::runtime_error("the road must run forwards");
    // The lower end must stay 20 above the base: with base 0, a y of 19 throws and 20 passes.
    if (std::min(y, cursor_.y) < base_ + 20) throw std::runtime_error("the road dips below the base");
    GroundPiece p;
    p.group = group_;
    // Counter-clockwise from the bottom left: from (0, 100) to (50, 120) over base 0 this gives
    // (0, 0), (50, 0), (50, 120), (0, 100).
    p.points = {{cursor_.x, base_}, {x, base_}, {x, y}, {cursor_.x, cursor_.y}};
    pieces_.push_back(p);
    cursor_ = {x, y};
}

namespace {
// Top of one convex piece over x, if the piece spans x.
bool pieceTop(const GroundPiece& p, double x, double* y) {
    bool hit = false;
    double best = -1e300;
    size_t n = p.points.size();
    for (size_t i = 0; i < n; ++i) {
        P2 a = p.points[i], b = p.points[(i + 1) % n];
        double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        if (x < lo - 1e-9 || x > hi + 1e-9) continue;
        // A vertical edge has no slope to follow, so its higher end counts.
        double yy = (hi - lo < 1e-9) ? std::max(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        best = std::max(best, yy);
        hit = true;
    }
    if (hit) *y = best;
    return hit;
}
} // namespace

bool Ground::top(double x, double* y) const {
    bool hit = false;
    double best = -1e300;
    for (const GroundPiece& p : pieces_) {
        double t;
        if (pieceTop(p, x, &t) && t > best) {
            best = t;
            hit = true;
        }
    }
    if (hit) *y = best;
    return hit;
}

bool Ground::maxTop(double x0, double x1, double* y) const {
    double best = -1e300;
    // Samples lie at most 4 apart: a stretch of 10 gives 3 intervals and 4 samples, both ends
    // included.
    int n = std::max(2, int(std::ceil((x1 - x0) / 4)));
    for (int i = 0; i <= n; ++i) {
        double t;
        if (!top(x0 + (x1 - x0) * i / n, &t)) return false;
        best = std::max(best, t);
    }
    *y = best;
    return true;
}
