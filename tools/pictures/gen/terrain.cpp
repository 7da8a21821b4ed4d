// Ground, wall and prop textures of the four environments, and the water.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Noise.h"
#include "TexKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace art;

namespace {

// Builds the picture pixel by pixel from one noise generator, sampled at coordinates that run from
// 0 to 1 across the canvas; warp feeds both the ripple shape and the colour blend, so the two vary
// together.
void desertSand(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(201);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double warp = n.fbm(u, v, 4, 3);
        // The phase gains exactly 10 turns from top to bottom, a whole number, so the ripples meet
        // when the picture repeats; 10.5 would leave a step at the seam. The warp term bends the
        // lines by up to 2.5 turns for noise between 0 and 1.
        double ripple = 0.5 + 0.5 * std::sin((v * 10 + warp * 2.5) * 2 * M_PI);
        double speck = n.fbm(u, v, 64, 2);
        // The weights add up to 1, so the blend stays between the two colours while warp is within
        // 0 to 1; ripple 1 and warp 0.5 give 0.8.
        Rgba base = mix(hex(0xd9a45f), hex(0xf0c98a), ripple * 0.6 + warp * 0.4);
        return shade(base, 0.92 + speck * 0.16);
    });
    c.save(path);
}

// Paints back to front: plaster, brick patches, roof trim, then the window, which covers a patch
// that lands behind it.
void adobe(const std::string& path) {
    Canvas c(512, 512, false);
    noiseFill(c, hex(0xc98454), hex(0xe3a978), 211, 4, 5, 0.9);
    cairo_t* cr = c.cr();
    // Exposed bricks where the plaster has fallen off.
    Rng rng(212);
    for (int i = 0; i < 5; ++i) {
        // A patch is at most 98 pixels wide and 50 high, so these ranges keep it inside the
        // canvas: 400 + 98 = 498 and 420 + 50 = 470.
        double x = rng.range(20, 400), y = rng.range(60, 420);
        // Rows hold 3, 2 and 3 bricks. The middle one is shifted by 17, half the 34-pixel pitch,
        // which gives the staggered bond, and the 4-pixel gaps leave plaster showing as mortar.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3 - r % 2; ++k)
                fillRect(cr, x + k * 34 + (r % 2) * 17, y + r * 18, 30, 14, shade(hex(0xa9553a), rng.range(0.85, 1.1)));
    }
    // Timber beam ends (vigas) in a row under the roof line, and a band of trim.
    fillRect(cr, 0, 0, 512, 28, hex(0xa8643c));
    for (int i = 0; i < 4; ++i) {
        // Four beams at a pitch of 128 fill the 512 pixels exactly, so the spacing carries on
        // across a horizontal repeat.
        double x = 40 + i * 128;
        fillRect(cr, x, 34, 34, 24, hex(0x6a4322));
        fillRect(cr, x, 34, 34, 5, hex(0x8a5a32));
    }
    window(cr, 300, 180, 110, 150, hex(0x6a4322), hex(0x2f5f7a));
    fillRect(cr, 290, 330, 130, 14, hex(0xa8643c));
    grain(c, 213, 16, 3, 0.05);
    c.save(path);
}

// Desert prop atlas. Quadrants: top left weathered wood, top right striped canvas, bottom left
// rusty steel, bottom right the lying tyre's rubber (across the picture once round the tyre; down
// the picture from the inner bead on top, over the tread, to the inner bead underneath).
void dProps(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    planks(c, 0, 0, 256, 256, 4, hex(0x9a7a52), 221);
    for (int i = 0; i < 8; ++i) fillRect(cr, 256 + i * 32, 0, 16, 256, i % 2 ? hex(0xd9c49a) : hex(0xb8452f));
    fillRect(cr, 256, 0, 256, 256, {0, 0, 0, 0.08});
    Noise n(222);
    for (int y = 256; y < 512; ++y)
        for (int x = 0; x < 256; ++x) {
            // Dividing by 256 instead of 512 makes the quadrant span one full unit of noise each
            // way, not half of one.
            double v = n.fbm(x / 256.0, y / 256.0, 4, 5);
            // Noise up to 0.35 stays bare steel and from about 0.8 on is full rust; 0.6 gives (0.6
            // - 0.35) * 2.2 = 0.55. The clamp keeps the blend from overshooting either colour.
            c.setPixel(x, y, mix(hex(0x6b6d70), hex(0x9a4a22), std::clamp((v - 0.35) * 2.2, 0.0, 1.0)));
        }
    rivets(cr, 0, 256, 256, 24, 8, 4);
    // Tyre rubber: side walls with a raised ring, the tread blocks in the middle band.
    fillRect(cr, 256, 256, 256, 256, hex(0x232427));
    // The rings lie 20 pixels from the top and bottom of the quadrant, mirrored about y = 384,
    // because both side walls share this picture. The tread band below is centred on the same
    // line.
    for (double y : {276.0, 492.0}) fillRect(cr, 256, y - 4, 256, 8, hex(0x2e3034));
    fillRect(cr, 256, 320, 256, 128, hex(0x1b1c1f));
    // Sixteen blocks of 16 pixels make up the 256 of one turn, so the tread closes on itself. Each
    // block is a chevron whose two sides bend by the same 4 pixels at y = 384, which keeps the
    // groove to the next one 6 pixels wide all the way down.
    for (int i = 0; i < 16; ++i) {
        double x = 256 + i * 16;
        cairo_move_to(cr, x + 2, 326);
        cairo_line_to(cr, x + 12, 326);
        cairo_line_to(cr, x + 8, 384);
        cairo_line_to(cr, x + 12, 442);
        cairo_line_to(cr, x + 2, 442);
        cairo_line_to(cr, x - 2, 384);
        cairo_close_path(cr);
    }
    // The loop only collected closed outlines in the current path; this single fill paints all the
    // blocks at once.
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_fill(cr);
    // Grain goes on last so that it covers the flat fills of every quadrant as well.
    grain(c, 223, 8, 4, 0.05);
    c.save(path);
}

void tropicalSand(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(231);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double base = n.fbm(u, v, 4, 4);
        double speck = n.fbm(u, v, 128, 1);
        Rgba col = mix(hex(0xe9d3a0), hex(0xfaeccb), base);
        // The two thresholds cannot both hold, so a pixel is darkened, lightened or left alone,
        // and never both shaded down and up.
        if (speck > 0.8) col = shade(col, 0.85);
        if (speck < 0.12) col = shade(col, 1.08);
        return col;
    });
    c.save(path);
}

void grass(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(241);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double patch = n.fbm(u, v, 4, 4);
        double blade = n.fbm(u * 1.0, v, 64, 2);
        // Broad patches carry 70 percent of the blend and fine noise 30, which forms the ground
        // under the separately stroked blades.
        Rgba col = mix(hex(0x2f8a3a), hex(0x6cc24a), patch * 0.7 + blade * 0.3);
        return col;
    });
    cairo_t* cr = c.cr();
    // One generator serves the blades and then the flowers, so changing the number of blades, or
    // the numbers drawn for each, also moves the flowers.
    Rng rng(242);
    for (int i = 0; i < 900; ++i) {
        double x = rng.uniform() * 512, y = rng.uniform() * 512, l = rng.range(6, 16);
        cairo_move_to(cr, x, y);
        // The blade starts at its root and goes up the picture, where y gets smaller, leaning at
        // most 4 pixels to either side.
        cairo_line_to(cr, x + rng.range(-4, 4), y - l);
        cairo_set_source_rgba(cr, rng.uniform() < 0.5 ? 0.15 : 0.55, rng.uniform() < 0.5 ? 0.45 : 0.85, 0.2, 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // A few small flowers.
    for (int i = 0; i < 14; ++i) {
        // With a radius of 4, centres between 10 and 500 keep every flower whole instead of cut at
        // the border.
        double x = rng.range(10, 500), y = rng.range(10, 500);
        cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, rng.uniform() < 0.5 ? 0.85 : 0.45, 0.35);
        cairo_fill(cr);
    }
    c.save(path);
}

// Palm atlas: fronds in the top half, ringed trunk bark in the bottom half.
void palmTree(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 0, 0, 256, hex(0x4fb34a), hex(0x1f6e2e));
    cairo_rectangle(cr, 0, 0, 512, 256);
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) { // leaflets
        double x = i * 32;
        // Each leaflet is a diamond 32 pixels wide with its points at y = 0 and 256. Neighbours
        // touch at y = 128, and the alternating opacity is what tells them apart over the shared
        // gradient.
        cairo_move_to(cr, x, 128);
        cairo_line_to(cr, x + 16, 0);
        cairo_line_to(cr, x + 32, 128);
        cairo_line_to(cr, x + 16, 256);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 0.6, i % 2 ? 0.12 : 0.04);
        cairo_fill(cr);
    }
    // The midrib is drawn after the leaflets, over the line where they are widest and meet.
    fillRect(cr, 0, 124, 512, 8, hex(0x9bc23a));
    Noise n(251);
    for (int y = 256; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            double v = n.fbm(x / 512.0, y / 512.0, 8, 3);
            // Gives the position within a 32-pixel ring as 0 to 1, with the noise pushing the line
            // up or down by as much as 10 pixels. For y = 285 and v = 0.5, 29 + 5 = 34 leaves 2,
            // or 0.06, which falls in the dark groove below 0.15. Subtracting 256 starts the count
            // at the top of the bark.
            double ring = std::fmod(y - 256 + v * 10, 32.0) / 32.0;
            Rgba col = mix(hex(0x8a6440), hex(0xb28a5a), v);
            if (ring < 0.15) col = shade(col, 0.65);
            c.setPixel(x, y, col);
        }
    c.save(path);
}

// The boat (b_props1), in the models' three-view layout over its box (80 x 27 x 30): white hull
// with a turquoise stripe and red bottom, console and canopy, planked deck seen from above.
void bProps(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    // Limits of the box in model units, as pairs for length, height and depth, then the picture
    // size. The view calls below take model units, while planks, fillRect and font sizes take
    // pixels.
    const ThreeViews v{-40, 40, -13.5, 13.5, -15, 15, 512, 512};
    const Rgba white = hex(0xf1efe8), teal = hex(0x19b3b8), red = hex(0xc4432f), glass = hex(0x2f5f7a);
    // Each view is wrapped in its own save and restore. A cairo clip can only shrink until it is
    // restored, so without this the next view would be cut by the previous one as well.
    cairo_save(cr);
    v.clipSide(cr);
    planks(c, 0, 0, 512, 256, 8, white, 261);
    v.side(cr, -40, -13.5, 40, -9, red);
    v.side(cr, -40, -3.5, 40, -1.5, teal);
    v.side(cr, -40, -1.5, 40, -0.8, shade(teal, 0.6));
    // sidePath only lays the outline; the colour and fill that follow paint it. The glass outline
    // after it sits inside this one and so must come later.
    v.sidePath(cr, {{-14, 0}, {6, 0}, {0, 9}, {-12, 9}});
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.93);
    cairo_fill(cr);
    v.sidePath(cr, {{-11, 4}, {2.5, 4}, {-0.5, 8}, {-10, 8}});
    cairo_set_source_rgb(cr, glass.r, glass.g, glass.b);
    cairo_fill(cr);
    // The canopy appears in all three views: x from -16 to 2 here and in the top view, height 9 to
    // 10.5 here and in the front view, depth -10.5 to 10.5 in the other two. Change them together
    // or the views stop matching.
    v.side(cr, -16, 9, 2, 10.5, teal);
    v.side(cr, -10, 10.5, -9, 13.5, hex(0x3a3a3a));
    v.side(cr, -40, -9, -36, 6, hex(0x2b2d31)); // outboard
    v.side(cr, -40, 1, -35.5, 6, hex(0x3a3d44));
    // The anchor is converted from model units to pixels, at a height between the red bottom,
    // which ends at -9, and the stripe, which starts at -3.5.
    outlinedText(cr, "BAY-07", v.sx(18), v.sy(-6), 26, Face::Bold, hex(0x0f4f6a), {0, 0, 0, 0}, 0);
    cairo_restore(cr);
    cairo_save(cr);
    v.clipTop(cr);
    planks(c, 0, 256, 256, 256, 7, hex(0xb08050), 262);
    v.top(cr, -40, -15, 40, -13.5, white);
    v.top(cr, -40, 13.5, 40, 15, white);
    v.top(cr, -16, -10.5, 2, 10.5, teal);
    cairo_restore(cr);
    cairo_save(cr);
    v.clipFront(cr);
    fillRect(cr, 256, 256, 256, 256, white);
    // The red bottom and the stripe use the same heights as in the side view, so they line up
    // where the faces meet at the hull's corners.
    v.front(cr, -15, -13.5, 15, -9, red);
    v.front(cr, -15, -3.5, 15, -1.5, teal);
    v.front(cr, -9.5, 4, 9.5, 8, glass);
    v.front(cr, -10.5, 9, 10.5, 10.5, teal);
    cairo_restore(cr);
    grain(c, 263, 8, 4, 0.05);
    c.save(path);
}

// Shared by both rock pictures. The colour comes from a value per cell plus fine noise, cracks
// darken it, and snow is mixed in last so that it also whitens the cracks it covers.
void rockTexture(const std::string& path, const Rgba& a, const Rgba& b, uint32_t seed, bool snowCaps) {
    Canvas c(512, 512, false);
    Noise n(seed);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double f1, f2, facet;
        n.cells(u, v, 6, &f1, &f2, &facet);
        // The two nearest distances are equal on a cell border, so the difference there is 0 and
        // the later shade drops to 0.55. From a difference of 1/6 on, the clamp gives full
        // brightness.
        double edge = std::clamp((f2 - f1) * 6, 0.0, 1.0); // dark cracks between facets
        double tex = n.fbm(u, v, 8, 4);
        // With facet and tex between 0 and 1 the blend runs from 0.05 to 0.95, so it never leaves
        // the range between the two colours.
        Rgba col = mix(a, b, 0.3 + facet * 0.4 + (tex - 0.5) * 0.5);
        col = shade(col, 0.55 + 0.45 * edge);
        if (snowCaps) {
            double s = n.fbm(u, v, 4, 4);
            // Snow fades in from 0.58 and is complete at 0.705; s = 0.63 gives 0.4. It follows the
            // noise alone, not the facets.
            if (s > 0.58) col = mix(col, hex(0xf2f7fb), std::clamp((s - 0.58) * 8, 0.0, 1.0));
        }
        return col;
    });
    c.save(path);
}

void cityRoad(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(281);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double base = n.fbm(u, v, 8, 4);
        double speck = n.fbm(u, v, 128, 1);
        Rgba col = mix(hex(0x3e4045), hex(0x5a5d63), base);
        if (speck > 0.75) col = shade(col, 1.12);
        return col;
    });
    cairo_t* cr = c.cr();
    fillRect(cr, 0, 0, 512, 40, hex(0x9a9ca0)); // kerb
    fillRect(cr, 0, 34, 512, 6, hex(0x6e7074));
    // Dashes are 80 long at a pitch of 128, leaving gaps of 48. The last ends at 480, and 32 + 16
    // makes the same gap across the repeat.
    for (int i = 0; i < 4; ++i) fillRect(cr, i * 128 + 16, 248, 80, 16, hex(0xf2c230)); // lane dashes
    grain(c, 282, 16, 3, 0.04);
    c.save(path);
}

void brickBuilding(const std::string& path) {
    Canvas c(512, 512, false);
    bricks(c, 0, 0, 512, 512, 32, 8, hex(0xa6523a), hex(0x8d8478), 291);
    cairo_t* cr = c.cr();
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
            // Windows 160 wide start at 48 in each 256-pixel cell, leaving 48 on both sides, so
            // the spacing is even within the picture and across its seam.
            double x = 48 + k * 256, y = 40 + r * 256;
            fillRect(cr, x - 10, y + 170, 180, 16, hex(0xcfc6b5)); // sill
            fillRect(cr, x - 6, y - 14, 172, 14, hex(0x7a3a28));   // lintel
            window(cr, x, y, 160, 170, hex(0xe9e4da), hex(0x2fa3a0));
        }
    grain(c, 292, 8, 4, 0.05);
    c.save(path);
}

void glassTower(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    fillRect(cr, 0, 0, 512, 512, hex(0x8c949c));
    Rng rng(301);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) {
            double x = k * 128 + 10, y = r * 128 + 10;
            // The pane's path is laid first and its gradient chosen afterwards; cairo keeps path
            // and source apart, so the fill uses both. The gradient has absolute coordinates and
            // must be set anew for each pane.
            cairo_rectangle(cr, x, y, 108, 100);
            bool lit = rng.uniform() < 0.2;
            setLinear(cr, x, y, x + 108, y + 100, lit ? hex(0xf5d68a) : hex(0x5fd0d0), lit ? hex(0xc99a4a) : hex(0x1d6f7a));
            cairo_fill(cr);
            cairo_move_to(cr, x + 20, y + 100);
            cairo_line_to(cr, x + 50, y + 100);
            cairo_line_to(cr, x + 108, y + 30);
            cairo_line_to(cr, x + 108, y);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
            cairo_fill(cr);
        }
    // Each floor band starts at 110 within its 128-pixel row, exactly where the panes end (10 +
    // 100), and fills the row to its bottom edge.
    for (int r = 0; r < 4; ++r) fillRect(cr, 0, r * 128 + 110, 512, 18, hex(0xb6bcc2));
    grain(c, 302, 8, 3, 0.04);
    c.save(path);
}

// City prop atlas: hazard stripes (top left), blue painted steel (top right), signage red/white
// (bottom left), galvanised grey (bottom right).
void cityProps(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    hazardStripes(cr, 0, 0, 256, 256, 32, hex(0xf2b91c), hex(0x1e1e1e));
    fillRect(cr, 256, 0, 256, 256, hex(0x2f5fa8));
    rivets(cr, 256, 0, 256, 24, 8, 4);
    rivets(cr, 256, 232, 256, 24, 8, 4);
    for (int i = 0; i < 8; ++i) fillRect(cr, 0, 256 + i * 32, 256, 32, i % 2 ? hex(0xf4f4f4) : hex(0xd8352a));
    corrugated(cr, 256, 256, 256, 256, 8, hex(0x9ea4aa));
    grain(c, 311, 8, 4, 0.06);
    c.save(path);
}

void snowTexture(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(321);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double drift = n.fbm(u, v, 4, 4);
        double sparkle = n.fbm(u, v, 128, 1);
        Rgba col = mix(hex(0xc9dcee), hex(0xfbfdff), drift);
        // Replaces the drift colour outright rather than brightening it, so sparkles are equally
        // white in shaded and bright snow.
        if (sparkle > 0.82) col = hex(0xffffff);
        return col;
    });
    c.save(path);
}

void iceTexture(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(331);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double f1, f2;
        n.cells(u, v, 5, &f1, &f2);
        double crack = std::clamp((f2 - f1) * 10, 0.0, 1.0);
        double depth = n.fbm(u, v, 4, 4);
        Rgba col = mix(hex(0x6fb4dc), hex(0xd6f1fb), depth);
        // On a cell border crack is 0, leaving 35 percent of the ice colour and 65 percent white;
        // from a distance difference of 0.1 on, the ice colour is untouched. Cracks here are
        // therefore light, where the rock's are dark.
        col = mix(hex(0xffffff), col, 0.35 + 0.65 * crack);
        return col;
    });
    c.save(path);
}

// Nordic cabin: red painted horizontal logs with white corner trim and a window.
void arcticHouse(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    planks(c, 0, 0, 512, 512, 8, hex(0xa83a2c), 341);
    // Shades the lowest 10 pixels of each 64-pixel log. The corner trim comes after this,
    // otherwise the shadow lines would run across it.
    for (int i = 0; i < 8; ++i) fillRect(cr, 0, i * 64 + 54, 512, 10, {0, 0, 0, 0.18});
    fillRect(cr, 0, 0, 26, 512, hex(0xf2f2ee));
    fillRect(cr, 486, 0, 26, 512, hex(0xf2f2ee));
    // This surround is 14 pixels larger than the window on all four sides and must be painted
    // before it.
    fillRect(cr, 176, 150, 170, 200, hex(0xf2f2ee));
    window(cr, 190, 164, 142, 172, hex(0xf2f2ee), hex(0x3a6d8a));
    grain(c, 342, 8, 4, 0.05);
    c.save(path);
}

// Arctic prop atlas: orange safety paint (top left), slate blue steel (top right), frosted planks
// (bottom left), black rubber (bottom right).
void aProps(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    fillRect(cr, 0, 0, 256, 256, hex(0xf07a1e));
    fillRect(cr, 0, 110, 256, 36, hex(0xf2f2f2));
    fillRect(cr, 256, 0, 256, 256, hex(0x4a5d73));
    rivets(cr, 256, 0, 256, 24, 8, 4);
    planks(c, 0, 256, 256, 256, 4, hex(0x9a8266), 351);
    fillRect(cr, 0, 256, 256, 22, hex(0xeef5fb));
    fillRect(cr, 256, 256, 256, 256, hex(0x232428));
    // Each rib is 8 pixels high and centred in a 32-pixel step, with 12 pixels of rubber above and
    // below.
    for (int i = 0; i < 8; ++i) fillRect(cr, 256, 256 + i * 32 + 12, 256, 8, hex(0x34363a));
    grain(c, 352, 8, 4, 0.06);
    c.save(path);
}

// Snow groomer, three views over its box (180 x 55 x 80): rubber tracks, red body and cab with
// windows, yellow front blade, grey tiller at the back.
void snowGroomer(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    const ThreeViews v{-90, 90, -27.5, 27.5, -40, 40, 512, 512};
    const Rgba red = hex(0xd83a30), track = hex(0x1f2024), yellow = hex(0xf5c42a), glass = hex(0x6fb4dc),
               grey = hex(0x6a7078);
    cairo_save(cr);
    v.clipSide(cr);
    // Fills the whole side panel first, so parts no later shape covers show dark red instead of an
    // empty canvas.
    fillRect(cr, 0, 0, 512, 256, shade(red, 0.7));
    v.sidePath(cr, {{-55, -27.5}, {45, -27.5}, {54, -21}, {54, -15}, {46, -9}, {-56, -9}, {-63, -15}, {-63, -21}});
    cairo_set_source_rgb(cr, track.r, track.g, track.b);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) { // road wheels
        // Centres are placed in model units, from -50 to 43.5, which keeps them over the track's
        // flat bottom run; the radius of the arc is in pixels.
        double cx = v.sx(-50 + i * 8.5), cy = v.sy(-18);
        cairo_arc(cr, cx, cy, 9, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.42, 0.44, 0.48);
        cairo_fill(cr);
    }
    v.side(cr, -60, -12, 50, 2, red);
    // Darkens the strip where the body overlaps the top of the track, heights -12 to -9, so it has
    // to follow both.
    v.side(cr, -60, -12, 50, -9, shade(red, 0.6));
    v.sidePath(cr, {{-22, 2}, {34, 2}, {22, 25.5}, {-18, 25.5}});
    setLinear(cr, 0, v.sy(25.5), 0, v.sy(2), shade(red, 1.2), shade(red, 0.9));
    cairo_fill(cr);
    v.sidePath(cr, {{-14, 8}, {4, 8}, {4, 22}, {-12, 22}});
    cairo_set_source_rgb(cr, glass.r, glass.g, glass.b);
    cairo_fill(cr);
    // No colour is set for the second window: cairo_fill clears the path but keeps the source, so
    // the glass colour is still in force.
    v.sidePath(cr, {{8, 8}, {28, 8}, {20, 22}, {8, 22}});
    cairo_fill(cr);
    v.side(cr, -6, 25.5, 6, 27.5, hex(0xff8a1a));
    v.sidePath(cr, {{72, -27.5}, {78, -27.5}, {82, -16}, {90, -6}, {87, -4}, {79, -14}});
    cairo_set_source_rgb(cr, yellow.r, yellow.g, yellow.b);
    cairo_fill(cr);
    v.side(cr, 48, -21, 76, -16, shade(yellow, 0.7));
    v.sidePath(cr, {{-90, -24}, {-68, -26}, {-63, -14}, {-86, -12}});
    cairo_set_source_rgb(cr, grey.r, grey.g, grey.b);
    cairo_fill(cr);
    outlinedText(cr, "SNOW PRO", v.sx(-5), v.sy(-5), 22, Face::Bold, hex(0xffffff), {0, 0, 0, 0}, 0);
    cairo_restore(cr);
    cairo_save(cr);
    v.clipTop(cr);
    fillRect(cr, 0, 256, 256, 256, red);
    v.top(cr, -63, 17, 54, 40, track);
    v.top(cr, -63, -40, 54, -17, track);
    // Twenty cleats at a pitch of 6 and 3 wide run from -63 to exactly 54, the ends of the track;
    // a different track length needs a new count.
    for (int i = 0; i < 20; ++i) {
        double x = -63 + i * 6;
        v.top(cr, x, 17, x + 3, 40, hex(0x34363b));
        v.top(cr, x, -40, x + 3, -17, hex(0x34363b));
    }
    // The cab's side outline seen from above: the roof runs from -18 to 22, and the windscreen
    // that slopes down to 34 becomes the glass strip next to it. Beacon, blade and tiller likewise
    // repeat their lengths from the side view.
    v.top(cr, -18, -24, 22, 24, shade(red, 1.15));
    v.top(cr, 22, -24, 34, 24, glass);
    v.top(cr, -6, -10, 6, 10, hex(0xff8a1a));
    v.top(cr, 72, -40, 90, 40, yellow);
    v.top(cr, -90, -38, -63, 38, grey);
    cairo_restore(cr);
    cairo_save(cr);
    v.clipFront(cr);
    fillRect(cr, 256, 256, 256, 256, red);
    v.front(cr, -40, -27.5, 40, -4, yellow);
    // hazardStripes wants pixels, so the corners are converted and subtracted. Height grows
    // upwards in the box but downwards in the picture, which is why the lower edge, -27.5, comes
    // first in the last difference.
    hazardStripes(cr, v.fx(-40), v.fy(-20), v.fx(40) - v.fx(-40), v.fy(-27.5) - v.fy(-20), 16, yellow, hex(0x1e1e1e));
    v.front(cr, -20, 8, 20, 22, glass);
    v.front(cr, -40, -4, -17, -9, track);
    v.front(cr, 17, -4, 40, -9, track);
    cairo_restore(cr);
    grain(c, 361, 8, 4, 0.04);
    c.save(path);
}

// Telephone booth lying on its side (its roof towards +x), three views over 70 x 30 x 30: glazed
// red walls with the sign band under the roof; the roof seen end-on in the front view.
void telephoneBooth(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    const Rgba red = hex(0xcc241c), glass = hex(0x9ac9dc);
    // Draws the wall in units of a 70 by 30 face, scaled separately in each direction, so one
    // routine fits both the 512 by 256 panel and the 256 by 256 one.
    auto wall = [&](double ox, double oy, double w, double h) {
        // One glazed wall seen flat: x along the booth (plinth left, roof right).
        double ux = w / 70.0, uy = h / 30.0;
        fillRect(cr, ox, oy, w, h, red);
        fillRect(cr, ox, oy, 5 * ux, h, hex(0x3a1a18)); // plinth
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 6; ++k)
                window(cr, ox + (6.5 + k * 8.7) * ux, oy + (3.5 + r * 7.9) * uy, 7.6 * ux, 7 * uy, shade(red, 0.8), glass);
        // The last column of panes ends at 57.6 and the band starts at 57, so the band is drawn
        // after them to cover the overlap.
        fillRect(cr, ox + 57 * ux, oy + 1.5 * uy, 6 * ux, 27 * uy, hex(0x1b1b1b)); // sign band
        cairo_save(cr);
        // Moves the origin to the middle of the band, 60 being halfway between 57 and 63, and then
        // turns it so the word runs along the band. The restore is needed before the roof, which
        // would otherwise be turned too.
        cairo_translate(cr, ox + 60 * ux, oy + h / 2);
        cairo_rotate(cr, -M_PI / 2);
        // The first limit keeps the letters within the band's width, the second keeps the word
        // within its length. The large panel gives min(36.6, 27.3) = 27.3, the small one min(18.3,
        // 27.3) = 18.3.
        outlinedText(cr, "TELEPHONE", 0, 0, std::min(5.0 * ux, 3.2 * uy), Face::Bold, hex(0xffffff), {0, 0, 0, 0}, 0);
        cairo_restore(cr);
        setLinear(cr, ox + 63 * ux, 0, ox + w, 0, red, shade(red, 0.6)); // roof
        cairo_rectangle(cr, ox + 63 * ux, oy, 7 * ux, h);
        cairo_fill(cr);
    };
    wall(0, 0, 512, 256);
    // The same wall serves as the view from above, squeezed to half the width.
    wall(0, 256, 256, 256);
    // Front view: the roof end, a red square with a crown.
    fillRect(cr, 256, 256, 256, 256, shade(red, 0.9));
    setRadial(cr, 384, 384, 10, 130, shade(red, 1.2), shade(red, 0.7));
    cairo_rectangle(cr, 270, 270, 228, 228);
    cairo_fill(cr);
    pathStar(cr, 384, 384, 40, 0.5, 5);
    cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.9);
    cairo_fill(cr);
    grain(c, 371, 8, 4, 0.04);
    c.save(path);
}

void water(const std::string& path) {
    Canvas c(512, 512, false);
    Noise n(371);
    c.shadePixels([&](int x, int y) {
        double u = x / 512.0, v = y / 512.0;
        double f1, f2;
        n.cells(u, v, 8, &f1, &f2);
        // Brightest on cell borders and zero from a distance difference of about 0.29 on; the cube
        // thins the lines. A difference of 0.1 gives 0.65 cubed, about 0.27, which the final mix
        // scales to 0.15.
        double caustic = std::pow(std::clamp(1 - (f2 - f1) * 3.5, 0.0, 1.0), 3);
        double depth = n.fbm(u, v, 4, 3);
        Rgba col = mix(hex(0x0e7fa6), hex(0x2fd3cf), depth);
        return mix(col, hex(0xd9fffb), caustic * 0.55);
    });
    c.save(path);
}

// Normal map of gentle waves: tangent-space normals from tileable height noise.
void waterNormals(const std::string& path) {
    const int S = 512;
    Noise n(381);
    // All heights are computed before any pixel is shaded, because each normal reads its four
    // neighbours.
    std::vector<double> h(S * S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) h[y * S + x] = n.fbm(double(x) / S, double(y) / S, 8, 4);
    Canvas c(S, S, false);
    c.shadePixels([&](int x, int y) {
        // Wraps past the edges so the slopes match across the seam. Adding S first is needed
        // because % keeps a negative sign: -1 becomes 511.
        auto at = [&](int xx, int yy) { return h[((yy + S) % S) * S + (xx + S) % S]; };
        // The factor 6 sets how steep the waves look; raising it tilts the normals further without
        // changing the pattern.
        double dx = (at(x + 1, y) - at(x - 1, y)) * 6, dy = (at(x, y + 1) - at(x, y - 1)) * 6;
        double len = std::sqrt(dx * dx + dy * dy + 1);
        // Moves each part of the unit normal from -1..1 to 0..1. Flat water becomes (0.5, 0.5, 1);
        // dx = 0.75 with dy = 0 has length 1.25 and becomes (0.2, 0.5, 0.9).
        return Rgba{(-dx / len) * 0.5 + 0.5, (-dy / len) * 0.5 + 0.5, (1 / len) * 0.5 + 0.5, 1};
    });
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Pairs each picture name with its painter. A painter receives only the path, so the two rocks
    // use lambdas to supply their colours, seed and snow setting.
    return runGenerators(argc, argv, {
        {"desert_sand", desertSand},
        {"desert_house", adobe},
        {"d_props1", dProps},
        {"sand_texture", tropicalSand},
        {"tropic_grass", grass},
        {"palm_tree", palmTree},
        {"b_props1", bProps},
        {"rock", [](const std::string& p) { rockTexture(p, hex(0x6f6558), hex(0xa39583), 271, false); }},
        {"arctic_rock", [](const std::string& p) { rockTexture(p, hex(0x3f4d5e), hex(0x8596aa), 272, true); }},
        {"city_road", cityRoad},
        {"city_building", brickBuilding},
        {"city_building2", glassTower},
        {"city_props", cityProps},
        {"snow", snowTexture},
        {"ice", iceTexture},
        {"arctic_house", arcticHouse},
        {"a_props1", aProps},
        {"snow_groomer", snowGroomer},
        {"telephonebooth_obstacle", telephoneBooth},
        {"water_texture", water},
        {"water_normals_new", waterNormals},
    });
}
