/*
 * Paints a landscape back to front with Cairo: sky, sun, clouds, distant layers, ground, scenery,
 * truck and finally haze, each covering what came before. The plan's seed drives one generator
 * that is passed through clouds and distant layers, so adding or removing a random draw changes
 * every random shape painted after it. The ground line has its own generator and can be queried at
 * any x without disturbing that sequence. Objects on the ground ask it for their height, which
 * keeps them in step with the hills, gap and ramp.
 */
#include "Scene.h"

#include "CarArt.h"
#include "Draw.h"
#include "Noise.h"
#include "Palette.h"

#include <cmath>
#include <vector>

namespace art {

namespace {
// cairo_fill also clears the current path, so the next shape starts empty.
void fill(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void tri(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, const Rgba& c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
    fill(cr, c);
}

// A faceted mountain range: each peak is split into a lit and a shaded face.
void mountains(cairo_t* cr, double w, double base, double height, int peaks, const Rgba& c, Rng& rng,
               const Rgba* cap, bool flatTops) {
    // Points alternate valley (even index) and peak (odd index), half a step apart. The jitter of
    // at most 0.15 step each way leaves neighbours at least 0.2 step apart, so they never swap
    // order. Valleys reach 5 to 30 % of the height and peaks 55 to 100 %, so a peak always stands
    // above both its valleys.
    std::vector<double> xs, ys;
    double step = w / peaks;
    for (int i = 0; i <= peaks * 2; ++i) {
        double x = -step * 0.5 + i * step / 2 + rng.range(-0.15, 0.15) * step;
        double y = (i % 2) ? base - height * rng.range(0.55, 1.0) : base - height * rng.range(0.05, 0.3);
        xs.push_back(x);
        ys.push_back(y);
    }
    // Visits the peaks only; each uses the valley before and after it, so neighbouring mountains
    // share a valley point.
    for (size_t i = 1; i + 1 < xs.size(); i += 2) {
        double px = xs[i], py = ys[i];
        if (flatTops) {
            // Half the width of the plateau. At 0.18 step it stays below the minimum point spacing
            // of 0.2 step, so the shoulder cannot pass the valley. This branch ends in continue,
            // so a cap is ignored for flat tops.
            double tw = step * 0.18;
            cairo_move_to(cr, xs[i - 1], base);
            cairo_line_to(cr, xs[i - 1], ys[i - 1]);
            cairo_line_to(cr, px - tw, py);
            cairo_line_to(cr, px, py);
            cairo_line_to(cr, px, base);
            cairo_close_path(cr);
            fill(cr, shade(c, 1.08));
            cairo_move_to(cr, px, base);
            cairo_line_to(cr, px, py);
            cairo_line_to(cr, px + tw, py);
            cairo_line_to(cr, xs[i + 1], ys[i + 1]);
            cairo_line_to(cr, xs[i + 1], base);
            cairo_close_path(cr);
            fill(cr, shade(c, 0.86));
            continue;
        }
        cairo_move_to(cr, xs[i - 1], base);
        cairo_line_to(cr, xs[i - 1], ys[i - 1]);
        cairo_line_to(cr, px, py);
        cairo_line_to(cr, px, base);
        cairo_close_path(cr);
        fill(cr, shade(c, 1.1));
        cairo_move_to(cr, px, base);
        cairo_line_to(cr, px, py);
        cairo_line_to(cr, xs[i + 1], ys[i + 1]);
        cairo_line_to(cr, xs[i + 1], base);
        cairo_close_path(cr);
        fill(cr, shade(c, 0.85));
        if (cap) {
            // The cap reaches 30 % of the way down each slope. Its two halves meet under the peak
            // 4 pixels below the average of the outer ends, and the right half is darkened to
            // match the shaded face.
            double t = 0.3;
            double lx = px + (xs[i - 1] - px) * t, ly = py + (ys[i - 1] - py) * t;
            double rx = px + (xs[i + 1] - px) * t, ry = py + (ys[i + 1] - py) * t;
            tri(cr, lx, ly, px, py, px, (ly + ry) / 2 + 4, *cap);
            tri(cr, px, py, rx, ry, px, (ly + ry) / 2 + 4, shade(*cap, 0.88));
        }
    }
}

// Quadratic Bezier from the current point, as Cairo only offers cubic curves.
void quadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    // Needs a current point to start from. The cubic's control points lie two thirds of the way
    // from each end to the quadratic one: from (0, 0) via (3, 3) to (6, 0) they become (2, 2) and
    // (4, 2).
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

// (x, y) is the foot and s the height of the trunk's axis. Each arm is an upright bar plus a
// crossbar that joins the trunk at 45 % or 55 % of the height, so both bars must use the same
// joint height.
void cactus(cairo_t* cr, double x, double y, double s, const Rgba& c) {
    pathRoundBar(cr, x, y, x, y - s, s * 0.22);
    pathRoundBar(cr, x - s * 0.3, y - s * 0.45, x - s * 0.3, y - s * 0.75, s * 0.16);
    pathRoundBar(cr, x - s * 0.3, y - s * 0.45, x, y - s * 0.45, s * 0.16);
    pathRoundBar(cr, x + s * 0.28, y - s * 0.55, x + s * 0.28, y - s * 0.85, s * 0.15);
    pathRoundBar(cr, x + s * 0.28, y - s * 0.55, x, y - s * 0.55, s * 0.15);
    fill(cr, c);
}

void palm(cairo_t* cr, double x, double y, double s, const Rgba& trunk, const Rgba& leaf, double lean) {
    // The crown sits s above the foot and is shifted sideways by lean times s; trunk and fronds
    // both end at this point.
    double tx = x + lean * s, ty = y - s;
    cairo_move_to(cr, x - s * 0.05, y);
    cairo_curve_to(cr, x, y - s * 0.5, tx - s * 0.1, ty + s * 0.3, tx - s * 0.03, ty);
    cairo_line_to(cr, tx + s * 0.03, ty);
    cairo_curve_to(cr, tx - s * 0.02, ty + s * 0.3, x + s * 0.08, y - s * 0.5, x + s * 0.06, y);
    cairo_close_path(cr);
    fill(cr, trunk);
    for (int i = 0; i < 6; ++i) {
        // Spreads six fronds over the upper half circle in steps of 36 degrees, with small
        // alternating offsets to break the symmetry. Negative angles point up because y grows
        // downwards; the extra 0.12 s on the tip makes the fronds droop.
        double a = -M_PI + i * M_PI / 5 + (i % 2 ? 0.15 : -0.1);
        double ex = tx + std::cos(a) * s * 0.55, ey = ty + std::sin(a) * s * 0.35 + s * 0.12;
        double mx = tx + std::cos(a) * s * 0.3, my = ty + std::sin(a) * s * 0.3 - s * 0.06;
        cairo_move_to(cr, tx, ty);
        // One curve goes out to the tip and the next returns to the crown. Their control points
        // differ in height by 0.11 s, which gives the leaf its thickness.
        quadTo(cr, mx, my - s * 0.06, ex, ey);
        quadTo(cr, mx, my + s * 0.05, tx, ty);
        fill(cr, i % 2 ? leaf : shade(leaf, 0.8));
    }
}

void crate(cairo_t* cr, double x, double y, double s) {
    cairo_rectangle(cr, x, y - s, s, s);
    fill(cr, hex(0xb07a3f));
    cairo_set_source_rgba(cr, 0.35, 0.22, 0.1, 1);
    cairo_set_line_width(cr, s * 0.08);
    // The frame is inset by half the line width, so the outer edge of the stroke meets the edge of
    // the crate.
    cairo_rectangle(cr, x + s * 0.04, y - s * 0.96, s * 0.92, s * 0.92);
    cairo_move_to(cr, x + s * 0.08, y - s * 0.08);
    cairo_line_to(cr, x + s * 0.92, y - s * 0.92);
    cairo_stroke(cr);
}

void container(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
    cairo_rectangle(cr, x, y - h, w, h);
    fill(cr, c);
    // Starts at 1 to leave the left edge free: 11 grooves, each centred on a twelfth of the width.
    for (int i = 1; i < 12; ++i) {
        cairo_rectangle(cr, x + i * w / 12 - w * 0.012, y - h * 0.92, w * 0.024, h * 0.84);
        fill(cr, shade(c, 0.78));
    }
    cairo_rectangle(cr, x, y - h, w, h * 0.07);
    fill(cr, shade(c, 0.6));
    cairo_rectangle(cr, x, y - h * 0.07, w, h * 0.07);
    fill(cr, shade(c, 0.6));
}

void barrel(cairo_t* cr, double x, double y, double s) {
    roundRect(cr, x, y - s * 1.3, s, s * 1.3, s * 0.12);
    fill(cr, hex(0xc8352b));
    cairo_rectangle(cr, x, y - s * 0.95, s, s * 0.1);
    fill(cr, hex(0x7d1f1a));
    cairo_rectangle(cr, x, y - s * 0.45, s, s * 0.1);
    fill(cr, hex(0x7d1f1a));
    cairo_rectangle(cr, x + s * 0.15, y - s * 1.25, s * 0.15, s * 1.2);
    fill(cr, {1, 1, 1, 0.18});
}

void skyline(cairo_t* cr, double w, double base, Rng& rng, const Palette& p) {
    // Starts left of the picture and runs until x passes w, so buildings cover the full width
    // whatever sizes are drawn. The last one may overhang and is cut by the caller's clip.
    double x = -10;
    while (x < w) {
        double bw = rng.range(0.05, 0.11) * w, bh = rng.range(0.18, 0.45) * base;
        Rgba c = shade(p.far, rng.range(0.8, 1.1));
        cairo_rectangle(cr, x, base - bh, bw, bh);
        fill(cr, c);
        cairo_rectangle(cr, x + bw * 0.7, base - bh, bw * 0.3, bh);
        fill(cr, shade(c, 0.85));
        // Window rows are 22 pixels apart and columns follow the width: a building 60 wide and 100
        // high gets 5 columns and 4 rows. The last row starts 74 below the roof and ends at 85.
        // Rounding down keeps the windows above the base line.
        int cols = 3 + int(bw / 24), rows = int(bh / 22);
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                // A skipped window uses one random draw and a painted one uses two, so changing
                // this threshold alters the buildings that follow as well.
                if (rng.uniform() < 0.35) continue;
                double wx = x + bw * 0.1 + k * (bw * 0.8 / cols), wy = base - bh + 8 + r * 22;
                cairo_rectangle(cr, wx, wy, bw * 0.8 / cols * 0.6, 11);
                fill(cr, rng.uniform() < 0.3 ? hex(0xffd27a, 0.9) : mix(p.accent, p.far, 0.4));
            }
        x += bw + rng.range(0, 0.02) * w;
    }
}
} // namespace

// Returns a canvas y, so a smaller value means higher ground. The result depends only on the
// arguments, which lets the ground outline and each object placed on it agree.
double groundY(const ScenePlan& plan, double w, double h, double x) {
    // A separate generator gives the same two wave phases on each call; sharing the one in
    // paintScene would change the hills with every query.
    Rng rng(plan.seed * 31 + 7);
    double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28);
    double u = x / w;
    // The mean line is at 74 % of the height. With hills = 1 the two waves together move it by at
    // most 10.5 % of h either way.
    double y = h * 0.74 - plan.hills * h * (0.07 * std::sin(u * 5.2 + p1) + 0.035 * std::sin(u * 11.0 + p2));
    if (plan.bridge || plan.water) {
        // Bridge or water opens a gap centred at 68 % of the width and 9 % wide on either side, so
        // from 59 to 77 %. The exponent below 1 steepens the walls and flattens the floor: the
        // centre drops by 0.25 h, and halfway to the bank it is still about 0.2 h.
        double d = (u - 0.68) / 0.09;
        if (std::fabs(d) < 1) y += h * 0.25 * std::pow(std::cos(d * M_PI / 2), 0.6);
    }
    if (plan.ramp) {
        double d = u - 0.55;
        // Raises the ground linearly between 43 and 55 % of the width, up to 12 % of h, and then
        // drops back at once. At 49 % the lift is 6 % of h.
        if (d > -0.12 && d < 0) y -= h * 0.12 * (d + 0.12) / 0.12;
    }
    return y;
}

void paintScene(cairo_t* cr, double w, double h, const ScenePlan& plan) {
    Palette p = paletteFor(plan.env);
    Rng rng(plan.seed);
    // The clip lets clouds, buildings and ground run past the edges; the matching restore at the
    // end removes it for the caller.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // Sky and sun.
    setLinear(cr, 0, 0, 0, h * 0.7, p.skyTop, p.skyHorizon);
    cairo_paint(cr);
    double sx = w * plan.sunX, sy = h * 0.2, sr = h * 0.08;
    // The outer stop is the sun's colour at zero alpha, so the glow fades into the sky instead of
    // ending in an edge. The disc is painted over its centre afterwards.
    setRadial(cr, sx, sy, sr, sr * 4, mix(p.sun, p.skyHorizon, 0.2), {p.sun.r, p.sun.g, p.sun.b, 0});
    cairo_paint(cr);
    cairo_arc(cr, sx, sy, sr, 0, 2 * M_PI);
    fill(cr, p.sun);
    // Low-poly clouds.
    for (int i = 0; i < 3; ++i) {
        double cx = rng.range(0.05, 0.95) * w, cy = rng.range(0.08, 0.3) * h, cw = rng.range(0.08, 0.14) * w;
        Rgba c{1, 1, 1, plan.env == "city" ? 0.35 : 0.75};
        cairo_move_to(cr, cx - cw, cy);
        cairo_line_to(cr, cx - cw * 0.5, cy - cw * 0.25);
        cairo_line_to(cr, cx - cw * 0.1, cy - cw * 0.4);
        cairo_line_to(cr, cx + cw * 0.4, cy - cw * 0.28);
        cairo_line_to(cr, cx + cw, cy);
        cairo_close_path(cr);
        fill(cr, c);
    }
    double horizon = h * 0.6;
    // Distant layers by environment.
    if (plan.env == "desert") {
        mountains(cr, w, horizon, h * 0.22, 4, p.far, rng, nullptr, true);
        mountains(cr, w, horizon + h * 0.04, h * 0.1, 7, p.mid, rng, nullptr, false);
    } else if (plan.env == "arctic") {
        Rgba cap = hex(0xffffff);
        mountains(cr, w, horizon, h * 0.32, 4, p.far, rng, &cap, false);
        mountains(cr, w, horizon + h * 0.05, h * 0.14, 6, p.mid, rng, &cap, false);
    } else if (plan.env == "city") {
        mountains(cr, w, horizon - h * 0.05, h * 0.12, 3, shade(p.far, 1.15), rng, nullptr, false);
        skyline(cr, w, horizon + h * 0.06, rng, p);
    } else {
        // The sea is also the branch for an unknown env, while paletteFor falls back to desert;
        // keep both defaults in mind when adding an environment.
        cairo_rectangle(cr, 0, horizon - h * 0.02, w, h);
        setLinear(cr, 0, horizon, 0, h, hex(0x3fc8d0), hex(0x137ea0));
        cairo_fill(cr);
        for (int i = 0; i < 14; ++i) {
            double wx = rng.range(0, 1) * w, wy = horizon + rng.range(0.01, 0.2) * h;
            cairo_rectangle(cr, wx, wy, rng.range(0.02, 0.06) * w, 2.5);
            fill(cr, {1, 1, 1, 0.45});
        }
        double ix = rng.range(0.1, 0.4) * w;
        cairo_move_to(cr, ix - w * 0.12, horizon + 2);
        cairo_line_to(cr, ix - w * 0.04, horizon - h * 0.06);
        cairo_line_to(cr, ix + w * 0.05, horizon - h * 0.05);
        cairo_line_to(cr, ix + w * 0.13, horizon + 2);
        cairo_close_path(cr);
        fill(cr, p.far);
        palm(cr, ix, horizon - h * 0.05, h * 0.16, hex(0x7a5a3a), p.mid, 0.2);
        palm(cr, ix + w * 0.05, horizon - h * 0.04, h * 0.12, hex(0x7a5a3a), p.mid, -0.2);
    }
    // Foreground ground, faceted.
    const int n = 28;
    // n facets need n + 1 points. The outline is straight between samples while groundY is curved;
    // the few pixels added where objects are placed sink their feet into the ground.
    std::vector<double> gx(n + 1), gy(n + 1);
    for (int i = 0; i <= n; ++i) {
        gx[i] = w * i / n;
        gy[i] = groundY(plan, w, h, gx[i]);
    }
    if (plan.water) {
        // Painted before the ground, so the banks cover its sides. It spans 56 to 80 % of the
        // width, wider than the gap, and shows only where the ground dips below 84 % of the
        // height.
        cairo_rectangle(cr, w * 0.56, h * 0.84, w * 0.24, h);
        setLinear(cr, 0, h * 0.84, 0, h, hex(0x2fd0d0, 0.95), hex(0x0f6f9a));
        cairo_fill(cr);
    }
    for (int i = 0; i < n; ++i) {
        Rgba c = (i % 2) ? p.ground : shade(p.ground, 0.94);
        cairo_move_to(cr, gx[i], gy[i]);
        cairo_line_to(cr, gx[i + 1], gy[i + 1]);
        cairo_line_to(cr, gx[i + 1], h);
        cairo_line_to(cr, gx[i], h);
        cairo_close_path(cr);
        fill(cr, c);
        // The darker layer starts one depth down on the left of a facet but 0.8 or 1.3 depths down
        // on the right, so its upper edge breaks at each joint and looks jagged.
        double depth = h * 0.05;
        cairo_move_to(cr, gx[i], gy[i] + depth);
        cairo_line_to(cr, gx[i + 1], gy[i + 1] + depth * (i % 3 ? 1.3 : 0.8));
        cairo_line_to(cr, gx[i + 1], h);
        cairo_line_to(cr, gx[i], h);
        cairo_close_path(cr);
        fill(cr, shade(p.groundDark, (i % 2) ? 1.0 : 0.92));
    }
    if (plan.env == "tropical") {
        for (int i = 0; i < n; ++i) { // grass lip
            cairo_move_to(cr, gx[i], gy[i] - 1);
            cairo_line_to(cr, gx[i + 1], gy[i + 1] - 1);
            cairo_line_to(cr, gx[i + 1], gy[i + 1] + h * 0.02);
            cairo_line_to(cr, gx[i], gy[i] + h * 0.025);
            cairo_close_path(cr);
            fill(cr, (i % 2) ? hex(0x4caf50) : hex(0x3e9a44));
        }
    }
    if (plan.env == "city") { // kerb and lane marks
        for (int i = 0; i < n; ++i) {
            // Painting every other segment turns the 28 facets into 14 dashes that follow the
            // ground.
            if (i % 2 == 0) {
                cairo_move_to(cr, gx[i], gy[i] + h * 0.015);
                cairo_line_to(cr, gx[i + 1], gy[i + 1] + h * 0.015);
                cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.9);
                cairo_set_line_width(cr, h * 0.008);
                cairo_stroke(cr);
            }
        }
    }
    // Scenery on the ground.
    if (plan.env == "desert") {
        // The stacks stand at the left edge, so the first cactus moves to the right side when they
        // are present.
        double c1 = plan.stacks ? 0.84 : 0.12;
        cactus(cr, w * c1, groundY(plan, w, h, w * c1) + 3, h * 0.13, p.accent2);
        cactus(cr, w * 0.94, groundY(plan, w, h, w * 0.94) + 3, h * 0.1, shade(p.accent2, 0.85));
    } else if (plan.env == "tropical") {
        palm(cr, w * 0.1, groundY(plan, w, h, w * 0.1) + 4, h * 0.3, hex(0x8a6440), hex(0x3f9b4a), 0.25);
        palm(cr, w * 0.92, groundY(plan, w, h, w * 0.92) + 4, h * 0.26, hex(0x8a6440), hex(0x35893f), -0.2);
    } else if (plan.env == "arctic") {
        double x = w * 0.88, y = groundY(plan, w, h, x) + 2;
        // The two large triangles share their apex and a foot point right of the centre, giving a
        // lit and a shaded face. The snow goes on last, over both.
        tri(cr, x - h * 0.08, y, x, y - h * 0.16, x + h * 0.02, y, hex(0x2f5d4a));
        tri(cr, x, y - h * 0.16, x + h * 0.08, y, x + h * 0.02, y, hex(0x244a3b));
        tri(cr, x - h * 0.05, y - h * 0.07, x, y - h * 0.16, x + h * 0.05, y - h * 0.07, hex(0xffffff, 0.9));
    } else {
        double x = w * 0.9, y = groundY(plan, w, h, x) + 2;
        cairo_rectangle(cr, x, y - h * 0.22, h * 0.012, h * 0.22);
        fill(cr, hex(0x2b2d31));
        cairo_arc(cr, x + h * 0.006, y - h * 0.23, h * 0.025, 0, 2 * M_PI);
        fill(cr, hex(0xffd27a));
    }
    if (plan.ramp) {
        double x0 = w * 0.43, x1 = w * 0.55;
        double y0 = groundY(plan, w, h, x0), y1 = groundY(plan, w, h, x1);
        cairo_move_to(cr, x0, y0 + 2);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x1, y0 + 2);
        cairo_close_path(cr);
        fill(cr, hex(0x9a6a38));
        // The uprights are gathered into one path and stroked together after the loop, each
        // running from the slope down to the level of the ramp's foot.
        for (int i = 1; i < 6; ++i) {
            double t = i / 6.0;
            cairo_move_to(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + 2);
            cairo_line_to(cr, x0 + (x1 - x0) * t, y0 + 2);
        }
        cairo_set_source_rgba(cr, 0.3, 0.18, 0.08, 1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    if (plan.bridge) {
        // These ends equal the edges of the gap in groundY, 0.68 minus and plus 0.09; change both
        // places together or the bridge misses its banks.
        double x0 = w * 0.59, x1 = w * 0.77;
        double y0 = groundY(plan, w, h, x0), y1 = groundY(plan, w, h, x1);
        int planks = 9;
        for (int i = 0; i < planks; ++i) {
            double t0 = double(i) / planks, t1 = double(i + 1) / planks;
            // Half a sine wave: no sag at the posts and 3 % of h in the middle. Each plank uses
            // the sag at both of its ends, so neighbours line up, and the 2 pixels taken off bx
            // leave a slit between them.
            double sag0 = std::sin(t0 * M_PI) * h * 0.03, sag1 = std::sin(t1 * M_PI) * h * 0.03;
            double ax = x0 + (x1 - x0) * t0, ay = y0 + (y1 - y0) * t0 + sag0;
            double bx = x0 + (x1 - x0) * t1 - 2, by = y0 + (y1 - y0) * t1 + sag1;
            cairo_move_to(cr, ax, ay);
            cairo_line_to(cr, bx, by);
            cairo_line_to(cr, bx, by + h * 0.025);
            cairo_line_to(cr, ax, ay + h * 0.025);
            cairo_close_path(cr);
            fill(cr, i % 2 ? hex(0xa8753f) : hex(0x946431));
        }
        for (double x : {x0, x1}) {
            double y = groundY(plan, w, h, x);
            cairo_rectangle(cr, x - h * 0.01, y - h * 0.08, h * 0.02, h * 0.1);
            fill(cr, hex(0x5c3b1c));
        }
    }
    if (plan.stacks) {
        // One ground height, taken at 10 % of the width, serves the whole stack so that it stays
        // level on a slope.
        double x = w * 0.05, y = groundY(plan, w, h, w * 0.1) + 3;
        double s = h * 0.065;
        if (plan.env == "city" || plan.env == "arctic") {
            container(cr, x - s, y, s * 3, s * 1.25, plan.env == "city" ? hex(0x2f8f9a) : hex(0xc8402f));
            // Raised by exactly the height of the lower container, so it rests on top, shifted 0.6
            // s to the right.
            container(cr, x - s * 0.4, y - s * 1.25, s * 3, s * 1.25, hex(0xd0a02a));
        } else {
            crate(cr, x, y, s);
            crate(cr, x + s, y, s);
            crate(cr, x + s * 0.5, y - s, s);
            barrel(cr, x + s * 2.2, y, s * 0.7);
        }
    }
    if (plan.car) {
        double cx = w * plan.carX;
        // Samples the ground 0.1 h to either side, sets the truck at the average and tilts it
        // along the line between them. With h = 400 and ground 16 pixels lower on the right, the
        // tilt is atan2(16, 80), about 11 degrees; positive means falling to the right.
        double gy0 = groundY(plan, w, h, cx - h * 0.1), gy1 = groundY(plan, w, h, cx + h * 0.1);
        double tilt = std::atan2(gy1 - gy0, h * 0.2);
        paintCar(cr, cx, (gy0 + gy1) / 2 + 2, h * 0.00135, plan.env == "city" ? "classic" : "brovik",
                 plan.env == "city" ? "blue_squid" : (plan.env == "arctic" ? "shark" : "fast_fire"), tilt);
    }
    // Fog haze towards the horizon colour, lighter at the top edge of the ground.
    setLinear(cr, 0, horizon - h * 0.2, 0, horizon + h * 0.1, {p.fog.r, p.fog.g, p.fog.b, 0},
              {p.fog.r, p.fog.g, p.fog.b, 0.12});
    // Covers the same band as the gradient. As it comes last, it also tints scenery and truck
    // parts inside the band.
    cairo_rectangle(cr, 0, horizon - h * 0.2, w, h * 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace art
