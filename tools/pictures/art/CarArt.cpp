/*
 * Paints a side view of a truck with cairo in layers from back to front: shadow, suspension and
 * frame, body, windows, lights, wheels. paintCar works in a local space whose origin is the ground
 * point under the middle of the truck, with y negative upwards, and it fills the body by calling
 * paintPattern inside a clip. Both look up their colours by paint name in one table, so a new
 * paint needs an entry there as well as a branch in the pattern code. Filling and stroking consume
 * the current path, so a shape that is needed twice has to be built twice.
 */
#include "CarArt.h"

#include "Draw.h"
#include "Noise.h"

#include <cmath>

namespace art {

namespace {
// Fills and drops the current path, and leaves c set as the source for whatever is drawn next.
void fillC(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

// The base colour fills the pattern box, accent colours the markings and rim goes to the wheels.
// The two flame paints pass their own colours to flames() and do not read accent.
struct PaintInfo {
    Rgba base, accent, rim;
};

// Names are compared exactly. An unknown name raises no error but gets the last entry, and the
// final else in paintPattern makes the same choice, so colours and pattern stay matched.
PaintInfo infoFor(const std::string& paint) {
    if (paint == "fast_fire") return {hex(0xd8231f), hex(0xffb21e), hex(0xffc640)};
    if (paint == "black") return {hex(0x1d1f24), hex(0xd12b2b), hex(0xc9ced6)};
    if (paint == "beehive") return {hex(0xf5b915), hex(0x231c10), hex(0xf5b915)};
    if (paint == "shark") return {hex(0x587a93), hex(0xf1f4f6), hex(0xd7dee4)};
    if (paint == "blue_squid") return {hex(0x1d6fd6), hex(0x8a3fd1), hex(0xe8eef7)};
    if (paint == "green_flames") return {hex(0x5b2a86), hex(0x5ee03a), hex(0x9dff6a)};
    if (paint == "red_zebra") return {hex(0xe23a30), hex(0x1a1a1a), hex(0xf2f2f2)};
    return {hex(0x1b1330), hex(0xffd24a), hex(0xffd24a)}; // secret_paint
}

// Draws the same flame outline twice, first in the outer colour and then shorter in the inner one,
// so that the outer colour shows as a border at the tips. The roots lie along the edge at x and
// the tips point towards x + w.
void flames(cairo_t* cr, double x, double y, double w, double h, const Rgba& outer, const Rgba& inner) {
    // Tongues streaming from the front (left) towards the back.
    for (int layer = 0; layer < 2; ++layer) {
        const Rgba& c = layer ? inner : outer;
        double shrink = layer ? 0.65 : 1.0;
        cairo_move_to(cr, x, y + h * 0.15);
        int tongues = 5;
        for (int i = 0; i < tongues; ++i) {
            double ty = y + h * (0.15 + 0.7 * (i + 0.5) / tongues);
            // The remainder shuffles the lengths without random numbers: for i = 0 to 4 it gives
            // 0, 2, 4, 1, 3, so the outer tongues reach 0.45, 0.625, 0.8, 0.5375 and 0.7125 of w.
            double len = w * shrink * (0.45 + 0.35 * ((i * 37) % 5) / 4.0);
            double y0 = y + h * (0.15 + 0.7 * i / double(tongues));
            double y1 = y + h * (0.15 + 0.7 * (i + 1) / double(tongues));
            cairo_curve_to(cr, x + len * 0.5, y0 - h * 0.02, x + len * 0.8, ty - h * 0.12, x + len, ty - h * 0.08);
            // Returns to near the root at y1, which is y0 of the next tongue, so the five tongues
            // form one continuous outline.
            cairo_curve_to(cr, x + len * 0.7, ty, x + len * 0.4, y1, x + w * 0.05, y1);
        }
        cairo_line_to(cr, x, y + h * 0.85);
        cairo_close_path(cr);
        fillC(cr, c);
    }
}
} // namespace

// Does not clip to the box itself: honeycomb cells, stripes and stars can run over its edges, so
// the caller sets the clip. The current path should be empty on entry, because the first rectangle
// is added to whatever is there.
void paintPattern(cairo_t* cr, double x, double y, double w, double h, const std::string& paint) {
    PaintInfo pi = infoFor(paint);
    cairo_save(cr);
    setLinear(cr, 0, y, 0, y + h, shade(pi.base, 1.15), shade(pi.base, 0.8));
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    if (paint == "fast_fire") {
        flames(cr, x, y, w, h, hex(0xff7a1a), hex(0xffd23a));
    } else if (paint == "green_flames") {
        flames(cr, x, y, w, h, hex(0x3fbf2a), hex(0xb4ff6a));
    } else if (paint == "black") {
        cairo_rectangle(cr, x, y + h * 0.42, w, h * 0.08);
        fillC(cr, pi.accent);
        cairo_rectangle(cr, x, y + h * 0.53, w, h * 0.025);
        fillC(cr, hex(0xc9ced6));
        for (int i = 0; i < 10; ++i) { // carbon weave hint
            cairo_rectangle(cr, x + i * w / 10, y, w / 20, h * 0.4);
            fillC(cr, {1, 1, 1, 0.035});
        }
    } else if (paint == "beehive") {
        double r = std::min(w, h) / 9;
        // Hexagons with a corner at the top and circumradius r are r * sqrt(3) wide, and their
        // rows lie 1.5 * r apart. A box of 220 x 100 gives r = 11.1, columns 19.2 apart and rows
        // 16.7 apart.
        double dx = r * std::sqrt(3.0);
        for (int row = -1; row * r * 1.5 < h + r; ++row)
            for (int col = -1; col * dx < w + dx; ++col) {
                // Odd rows shift by half a cell. Row -1 shifts too, since -1 % 2 is -1 in C++ and
                // counts as true, so the stagger also holds above the box.
                double cx = x + col * dx + (row % 2 ? dx / 2 : 0), cy = y + row * r * 1.5;
                cairo_new_sub_path(cr);
                for (int k = 0; k < 6; ++k) {
                    double a = M_PI / 6 + k * M_PI / 3;
                    cairo_line_to(cr, cx + r * 0.86 * std::cos(a), cy + r * 0.86 * std::sin(a));
                }
                cairo_close_path(cr);
            }
        // All cells are gathered into one path and stroked once, so the 0.85 alpha does not build
        // up where lines meet.
        cairo_set_source_rgba(cr, pi.accent.r, pi.accent.g, pi.accent.b, 0.85);
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
    } else if (paint == "shark") {
        cairo_move_to(cr, x, y + h * 0.74);
        cairo_curve_to(cr, x + w * 0.3, y + h * 0.64, x + w * 0.7, y + h * 0.72, x + w, y + h * 0.64);
        cairo_line_to(cr, x + w, y + h);
        cairo_line_to(cr, x, y + h);
        cairo_close_path(cr);
        fillC(cr, pi.accent);
        for (int i = 0; i < 3; ++i) { // gills
            double gx = x + w * (0.3 + i * 0.06);
            // Each bar starts its own sub-path, so the three gills can share the one fill after
            // the loop. The width has a floor of 2 units to keep them visible in a small box.
            pathRoundBar(cr, gx, y + h * 0.3, gx - w * 0.02, y + h * 0.5, std::max(2.0, w * 0.012));
        }
        fillC(cr, hex(0x2c3e4c));
        for (int i = 0; i < 7; ++i) { // teeth at the front
            double tx = x + w * 0.02 + i * w * 0.025;
            cairo_move_to(cr, tx, y + h * 0.7);
            cairo_line_to(cr, tx + w * 0.0125, y + h * 0.82);
            cairo_line_to(cr, tx + w * 0.025, y + h * 0.7);
            cairo_close_path(cr);
        }
        fillC(cr, hex(0xffffff));
    } else if (paint == "blue_squid") {
        for (int i = 0; i < 4; ++i) {
            double sy = y + h * (0.2 + i * 0.2);
            cairo_move_to(cr, x, sy);
            cairo_curve_to(cr, x + w * 0.3, sy - h * 0.15, x + w * 0.6, sy + h * 0.15, x + w, sy - h * 0.05);
            cairo_set_source_rgba(cr, pi.accent.r, pi.accent.g, pi.accent.b, 1);
            cairo_set_line_width(cr, h * 0.07);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            for (int k = 1; k < 8; ++k) {
                double t = k / 8.0;
                double px = x + w * t;
                // This is the height of the Bezier above at t, from its control offsets 0, -0.15,
                // +0.15 and -0.05 of h. At t = 0.5 the two middle terms cancel and -0.00625 * h is
                // left. The dots step evenly in x, which stays near the curve because its own x
                // runs as 0.9t + 0.1t^3 of w.
                double py = sy + (-0.15 * 3 * t * (1 - t) * (1 - t) + 0.15 * 3 * t * t * (1 - t) - 0.05 * t * t * t) * h;
                cairo_arc(cr, px, py, h * 0.018, 0, 2 * M_PI);
                fillC(cr, hex(0xe4d2ff));
            }
        }
    } else if (paint == "red_zebra") {
        for (int i = 0; i < 9; ++i) {
            // Nine stripes from i / 8 put the first at -0.05 * w and the last at 0.95 * w, so the
            // pattern runs off both ends of the box.
            double sx = x + w * (i / 8.0) - w * 0.05;
            cairo_move_to(cr, sx, y);
            cairo_curve_to(cr, sx + w * 0.06, y + h * 0.3, sx - w * 0.03, y + h * 0.6, sx + w * 0.04, y + h);
            cairo_line_to(cr, sx + w * 0.075, y + h);
            cairo_curve_to(cr, sx + w * 0.01, y + h * 0.6, sx + w * 0.1, y + h * 0.3, sx + w * 0.045, y);
            cairo_close_path(cr);
            fillC(cr, pi.accent);
        }
    } else { // secret_paint: night purple with golden stars
        // This opaque gradient covers the base fill made at the top of the function, so the base
        // colour of this paint does not show.
        setLinear(cr, x, y, x + w, y + h, hex(0x2a1550), hex(0x0e2a4a));
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        Rng rng(777);
        for (int i = 0; i < 28; ++i) {
            pathStar(cr, x + rng.uniform() * w, y + rng.uniform() * h, std::min(w, h) * rng.range(0.02, 0.06), 0.45, 5);
            fillC(cr, rng.uniform() < 0.7 ? pi.accent : hex(0xfff4c8));
        }
    }
    cairo_restore(cr);
}

// Works outwards in, each disc covering the middle of the one before: tyre, tread, hub ring, rim,
// bolts, cap. All sizes are fractions of r.
static void wheel(cairo_t* cr, double cx, double cy, double r, const Rgba& rim) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillC(cr, hex(0x1c1d20));
    for (int i = 0; i < 16; ++i) { // tread blocks
        double a = i * M_PI / 8;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        // Each block runs from 0.86 to 1.06 of r, so with r = 36 it stands about 2 units proud of
        // the tyre. The rotation in steps of 22.5 degrees places the 16 blocks round the full
        // circle.
        roundRect(cr, r * 0.86, -r * 0.1, r * 0.2, r * 0.2, r * 0.04);
        fillC(cr, hex(0x2b2d31));
        cairo_restore(cr);
    }
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    fillC(cr, hex(0x34363b));
    cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
    setLinear(cr, 0, cy - r * 0.45, 0, cy + r * 0.45, shade(rim, 1.2), shade(rim, 0.7));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and goes round in steps of 72 degrees.
        double a = -M_PI / 2 + i * 2 * M_PI / 5;
        cairo_arc(cr, cx + std::cos(a) * r * 0.28, cy + std::sin(a) * r * 0.28, r * 0.07, 0, 2 * M_PI);
        fillC(cr, hex(0x2a2c30));
    }
    cairo_arc(cr, cx, cy, r * 0.12, 0, 2 * M_PI);
    fillC(cr, hex(0x2a2c30));
}

void paintCar(cairo_t* cr, double cx, double gy, double scale, const std::string& body, const std::string& paint,
              double tilt, bool shadow) {
    PaintInfo pi = infoFor(paint);
    // The wheel radius and the distance of each axle from the centre, in units before scaling. The
    // axle sits one radius above the origin, which puts the tyre's edge on the ground line.
    const double wr = 36, wx = 64;
    cairo_save(cr);
    // Moving first and rotating second makes the truck tilt about the ground point (cx, gy), not
    // about its own middle. Everything below, the shadow included, turns and scales with it.
    cairo_translate(cr, cx, gy);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, scale * 200 / 200.0, scale * 200 / 200.0);
    double axleY = -wr;
    if (shadow) {
        cairo_save(cr);
        cairo_scale(cr, 1, 0.18);
        cairo_arc(cr, 0, 0, 115, 0, 2 * M_PI);
        // Undoes only the squash. The path is not part of the saved state, so the flattened
        // ellipse, 115 by 20.7 units in radius, is still there for the fill.
        cairo_restore(cr);
        fillC(cr, {0, 0, 0, 0.25});
    }
    // Suspension and frame.
    for (double sx : {-wx, wx}) {
        // Multiplying by the signed sx mirrors the parts: the arm leans inwards from the axle at
        // 64 to 35.2 on one side and from -64 to -35.2 on the other.
        pathRoundBar(cr, sx, axleY, sx * 0.55, axleY - 34, 8);
        fillC(cr, hex(0x3a3d44));
        cairo_rectangle(cr, sx * 0.7 - 5, axleY - 40, 10, 30);
        fillC(cr, hex(0xe0a020));
    }
    roundRect(cr, -92, axleY - 44, 184, 14, 5);
    fillC(cr, hex(0x2b2e34));
    // Body outline path.
    auto bodyPath = [&]() {
        if (body == "classic") {
            cairo_move_to(cr, -100, axleY - 40);
            cairo_curve_to(cr, -104, axleY - 70, -80, axleY - 76, -60, axleY - 80);
            cairo_curve_to(cr, -40, axleY - 128, 40, axleY - 132, 68, axleY - 84);
            cairo_curve_to(cr, 96, axleY - 80, 104, axleY - 66, 100, axleY - 40);
            cairo_close_path(cr);
        } else {
            cairo_move_to(cr, -104, axleY - 42);
            cairo_line_to(cr, -102, axleY - 78);
            cairo_line_to(cr, -40, axleY - 82);
            cairo_line_to(cr, -22, axleY - 122);
            cairo_line_to(cr, 38, axleY - 124);
            cairo_line_to(cr, 58, axleY - 84);
            cairo_line_to(cr, 100, axleY - 78);
            cairo_line_to(cr, 106, axleY - 56);
            cairo_line_to(cr, 104, axleY - 42);
            cairo_close_path(cr);
        }
    };
    // The outline is stroked before the paint. The pattern then covers its inner half, and 3.5 of
    // the 7 units remain visible around the body.
    bodyPath();
    cairo_set_source_rgba(cr, 0.07, 0.08, 0.1, 1);
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_save(cr);
    // The stroke has consumed the path, so it is built again for the clip. The clip holds the
    // pattern and the light and shade bands, and the matching restore lifts it before the windows.
    bodyPath();
    cairo_clip(cr);
    // The side view faces right (front at +x); patterns are drawn front-first, so mirror them.
    cairo_save(cr);
    cairo_scale(cr, -1, 1);
    // The box is symmetric about x = 0, so mirroring leaves its place unchanged and only swaps its
    // ends: the pattern's left edge lands at +110, the front. It reaches beyond the body outline,
    // so no part stays unpainted.
    paintPattern(cr, -110, axleY - 135, 220, 100, paint);
    cairo_restore(cr);
    // Lit top, shaded bottom: flat low-poly facets.
    cairo_rectangle(cr, -120, axleY - 140, 240, 40);
    fillC(cr, {1, 1, 1, 0.12});
    cairo_rectangle(cr, -120, axleY - 58, 240, 20);
    fillC(cr, {0, 0, 0, 0.18});
    cairo_restore(cr);
    // Windows.
    if (body == "classic") {
        cairo_move_to(cr, -34, axleY - 84);
        cairo_curve_to(cr, -24, axleY - 116, 30, axleY - 118, 46, axleY - 86);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, -30, axleY - 84);
        cairo_line_to(cr, -16, axleY - 114);
        cairo_line_to(cr, 32, axleY - 116);
        cairo_line_to(cr, 48, axleY - 84);
        cairo_close_path(cr);
    }
    setLinear(cr, 0, axleY - 118, 0, axleY - 84, hex(0xbfe8f5), hex(0x3f7f9e));
    // Keeps the window path so that the same shape can be stroked as its frame.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.07, 0.08, 0.1, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The pillar between the two panes reuses the dark colour of the frame.
    cairo_move_to(cr, 8, axleY - 116);
    cairo_line_to(cr, 8, axleY - 84);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Lights.
    roundRect(cr, 94, axleY - 72, 10, 12, 3);
    fillC(cr, hex(0xfff2b0));
    roundRect(cr, -106, axleY - 72, 8, 12, 3);
    fillC(cr, hex(0xd83a2a));
    // Wheels last, in front of the body.
    wheel(cr, -wx, axleY, wr, pi.rim);
    wheel(cr, wx, axleY, wr, pi.rim);
    cairo_restore(cr);
}

} // namespace art
