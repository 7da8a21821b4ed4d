/*
 * Paints reusable surface details straight onto a canvas or Cairo context. Two helpers work per
 * pixel with tiling noise; the others build shapes from filled paths, and those that take a seed
 * create their own generator, so equal arguments repeat the same variation. Clips set here are
 * undone before returning, but many helpers leave their last source colour on the context, so
 * callers should set their own before drawing. The model-view methods convert model units to
 * pixels and share one rectangle helper.
 */
#include "TexKit.h"

#include "Draw.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void noiseFill(Canvas& c, const Rgba& a, const Rgba& b, uint32_t seed, int period, int octaves, double contrast) {
    Noise n(seed);
    // Dividing by the full width and height keeps u and v below 1; the position one past the last
    // pixel would equal the first, so the noise joins at the edges.
    c.shadePixels([&](int x, int y) {
        double v = n.fbm(double(x) / c.w(), double(y) / c.h(), period, octaves);
        // Stretches around the middle: at contrast 1 a noise value of 0.6 becomes 0.7, while 0.5
        // leaves values as they are. The clamp keeps the mix between a and b.
        v = std::clamp(0.5 + (v - 0.5) * contrast * 2, 0.0, 1.0);
        return mix(a, b, v);
    });
}

void grain(Canvas& c, uint32_t seed, int period, int octaves, double strength) {
    Noise n(seed);
    int w = c.w(), h = c.h();
    // Read everything first: shadePixels rewrites in place.
    std::vector<Rgba> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = c.pixel(x, y);
    c.shadePixels([&](int x, int y) {
        Rgba p = px[size_t(y) * w + x];
        double v = (n.fbm(double(x) / w, double(y) / h, period, octaves) - 0.5) * 2 * strength;
        double f = 1 + v;
        return Rgba{p.r * f, p.g * f, p.b * f, p.a};
    });
}

void planks(Canvas& c, double x, double y, double w, double h, int boards, const Rgba& base, uint32_t seed,
            bool vertical) {
    cairo_t* cr = c.cr();
    Rng rng(seed);
    Noise n(seed + 5);
    // Board size across the grain; boards must not be zero. Below, bw is always measured across a
    // board and w or h along it.
    double bw = (vertical ? w : h) / boards;
    for (int i = 0; i < boards; ++i) {
        Rgba col = shade(base, rng.range(0.85, 1.1));
        double bx = vertical ? x + i * bw : x, by = vertical ? y : y + i * bw;
        double ww = vertical ? bw : w, hh = vertical ? h : bw;
        fillRect(cr, bx, by, ww, hh, col);
        // Grain lines along the board.
        for (int g = 0; g < 7; ++g) {
            // Staying within 10 to 90 % of the board, with a wave of 4 %, keeps the centre of each
            // grain line inside its own board.
            double off = rng.range(0.1, 0.9) * bw;
            double ph = rng.range(0, 6.28);
            cairo_new_path(cr);
            for (int k = 0; k <= 32; ++k) {
                double t = k / 32.0;
                double along = (vertical ? h : w) * t;
                // Two full waves over the length, shifted by a random phase so the lines of a
                // board do not run in parallel.
                double across = off + std::sin(t * 6.28 * 2 + ph) * bw * 0.04;
                if (vertical)
                    cairo_line_to(cr, bx + across, by + along);
                else
                    cairo_line_to(cr, bx + along, by + across);
            }
            cairo_set_source_rgba(cr, 0.25, 0.14, 0.06, 0.22);
            cairo_set_line_width(cr, std::max(1.0, bw * 0.03));
            cairo_stroke(cr);
        }
        // Seams: dark gap and light edge.
        if (vertical) {
            // The lower limits keep seams visible on narrow boards: at 20 pixels, 5 % would be 1,
            // so the dark gap is drawn 2 wide. The light edge starts where the gap ends.
            fillRect(cr, bx, by, std::max(2.0, bw * 0.05), hh, shade(base, 0.35));
            fillRect(cr, bx + std::max(2.0, bw * 0.05), by, std::max(1.0, bw * 0.03), hh, shade(col, 1.15));
        } else {
            fillRect(cr, bx, by, ww, std::max(2.0, bw * 0.05), shade(base, 0.35));
            fillRect(cr, bx, by + std::max(2.0, bw * 0.05), ww, std::max(1.0, bw * 0.03), shade(col, 1.15));
        }
        // A couple of nails at the ends.
        double nr = std::max(1.5, bw * 0.05);
        // Pairs of nails sit at 6 and 94 % of the length, 30 and 70 % across the board.
        for (double t : {0.06, 0.94}) {
            double ax = vertical ? bx + bw * 0.3 : x + w * t, ay = vertical ? y + h * t : by + bw * 0.3;
            double bx2 = vertical ? bx + bw * 0.7 : x + w * t, by2 = vertical ? y + h * t : by + bw * 0.7;
            rivet(cr, ax, ay, nr);
            rivet(cr, bx2, by2, nr);
        }
    }
}

void corrugated(cairo_t* cr, double x, double y, double w, double h, int ribs, const Rgba& base) {
    double rw = w / ribs;
    for (int i = 0; i < ribs; ++i) {
        // Each rib has its own gradient that starts and ends in the base colour, so neighbouring
        // ribs and the two outer edges meet without a step.
        cairo_pattern_t* p = cairo_pattern_create_linear(x + i * rw, 0, x + (i + 1) * rw, 0);
        Rgba l = shade(base, 1.18), m = base, d = shade(base, 0.62);
        cairo_pattern_add_color_stop_rgb(p, 0.0, m.r, m.g, m.b);
        cairo_pattern_add_color_stop_rgb(p, 0.25, l.r, l.g, l.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, m.r, m.g, m.b);
        cairo_pattern_add_color_stop_rgb(p, 0.8, d.r, d.g, d.b);
        cairo_pattern_add_color_stop_rgb(p, 1.0, m.r, m.g, m.b);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x + i * rw, y, rw, h);
        cairo_fill(cr);
        // The context holds its own reference to the pattern while it is the source; this releases
        // the one from creation, which would otherwise leak per rib.
        cairo_pattern_destroy(p);
    }
}

void rivet(cairo_t* cr, double x, double y, double r) {
    // The shadow goes first, offset to the lower right, and the highlight sits to the upper left,
    // so the light seems to come from there.
    cairo_arc(cr, x + r * 0.2, y + r * 0.3, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setRadial(cr, x - r * 0.3, y - r * 0.3, 0, r * 1.2, {0.85, 0.85, 0.85, 1}, {0.35, 0.35, 0.38, 1});
    cairo_fill(cr);
}

void rivets(cairo_t* cr, double x, double y, double w, double h, int n, double r, bool horizontal) {
    for (int i = 0; i < n; ++i) {
        // Centres each rivet in its share of the length: four of them sit at 1/8, 3/8, 5/8 and
        // 7/8, leaving half a spacing at both ends.
        double t = (i + 0.5) / n;
        if (horizontal)
            rivet(cr, x + w * t, y + h / 2, r);
        else
            rivet(cr, x + w / 2, y + h * t, r);
    }
}

void hazardStripes(cairo_t* cr, double x, double y, double w, double h, double stripe, const Rgba& a,
                   const Rgba& b) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    fillRect(cr, x, y, w, h, a);
    // Stripes lean at 45 degrees, moving h sideways over the height h. Starting at x - h puts the
    // top of the first stripe at the left edge, so the upper left corner is covered; the clip
    // trims the overhang. A stripe of zero or less would never finish the loop.
    for (double s = x - h; s < x + w + h; s += stripe * 2) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + stripe, y + h);
        cairo_line_to(cr, s + stripe + h, y);
        cairo_line_to(cr, s + h, y);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, b.r, b.g, b.b, b.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void bricks(Canvas& c, double x, double y, double w, double h, int rows, int cols, const Rgba& brick,
            const Rgba& mortar, uint32_t seed) {
    cairo_t* cr = c.cr();
    Rng rng(seed);
    fillRect(cr, x, y, w, h, mortar);
    // Every brick is inset by half the gap on each side, so two neighbours leave one full joint
    // between them.
    double bh = h / rows, bw = w / cols, gap = std::max(2.0, bh * 0.12);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int r = 0; r < rows; ++r) {
        double off = (r % 2) ? bw / 2 : 0;
        // Odd rows shift right by half a brick, so k = -1 fills the half left open at the start.
        // Bricks outside the clip still draw a random shade, so changing these bounds recolours
        // the later ones.
        for (int k = -1; k <= cols; ++k) {
            double bx = x + k * bw + off, by = y + r * bh;
            Rgba col = shade(brick, rng.range(0.82, 1.12));
            fillRect(cr, bx + gap / 2, by + gap / 2, bw - gap, bh - gap, col);
            fillRect(cr, bx + gap / 2, by + gap / 2, bw - gap, (bh - gap) * 0.18, shade(col, 1.1));
            fillRect(cr, bx + gap / 2, by + bh - gap / 2 - (bh - gap) * 0.15, bw - gap, (bh - gap) * 0.15,
                     shade(col, 0.85));
        }
    }
    cairo_restore(cr);
}

void window(cairo_t* cr, double x, double y, double w, double h, const Rgba& frame, const Rgba& glass) {
    fillRect(cr, x, y, w, h, frame);
    // The frame takes 10 % of the shorter side, but at least 2 pixels.
    double f = std::max(2.0, std::min(w, h) * 0.1);
    cairo_rectangle(cr, x + f, y + f, w - 2 * f, h - 2 * f);
    setLinear(cr, x, y, x + w, y + h, shade(glass, 1.3), shade(glass, 0.7));
    cairo_fill(cr);
    // The sheen's corners all lie on the border of the glass, so it needs no clip.
    cairo_move_to(cr, x + f + (w - 2 * f) * 0.15, y + h - f);
    cairo_line_to(cr, x + f + (w - 2 * f) * 0.45, y + h - f);
    cairo_line_to(cr, x + w - f, y + f + (h - 2 * f) * 0.2);
    cairo_line_to(cr, x + w - f, y + f);
    cairo_line_to(cr, x + w - f - (w - 2 * f) * 0.2, y + f);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    // Comes last so that the centre bar covers the sheen.
    fillRect(cr, x + w / 2 - f / 2, y + f, f * 0.6, h - 2 * f, frame);
}

} // namespace art

namespace art {

static void rectBetween(cairo_t* cr, double ax, double ay, double bx, double by, const Rgba& c) {
    // The corners may come in any order, and the y axis flips between model and picture. With H =
    // 200 and y from 0 to 10, side heights 2 and 8 map to 80 and 20, giving a rectangle at 20 that
    // is 60 high.
    cairo_rectangle(cr, std::min(ax, bx), std::min(ay, by), std::fabs(bx - ax), std::fabs(by - ay));
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void ThreeViews::side(cairo_t* cr, double xa, double ya, double xb, double yb, const Rgba& c) const {
    rectBetween(cr, sx(xa), sy(ya), sx(xb), sy(yb), c);
}

void ThreeViews::top(cairo_t* cr, double xa, double za, double xb, double zb, const Rgba& c) const {
    rectBetween(cr, tx(xa), ty(za), tx(xb), ty(zb), c);
}

void ThreeViews::front(cairo_t* cr, double za, double ya, double zb, double yb, const Rgba& c) const {
    rectBetween(cr, fx(za), fy(ya), fx(zb), fy(yb), c);
}

// Only adds the closed outline to the current path; the caller fills, strokes or clips it. The
// first point must be a move, or the polygon would connect to whatever path came before.
void ThreeViews::sidePath(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) const {
    bool first = true;
    for (auto [x, y] : pts) {
        if (first)
            cairo_move_to(cr, sx(x), sy(y));
        else
            cairo_line_to(cr, sx(x), sy(y));
        first = false;
    }
    cairo_close_path(cr);
}

} // namespace art
