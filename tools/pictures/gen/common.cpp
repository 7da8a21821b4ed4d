// Textures shared by every environment: checkers, containers, planks, railings, crates, the bridge,
// and the course objects' own pictures.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Noise.h"
#include "TexKit.h"

#include <cmath>

using namespace art;

namespace {

// Colours go by the parity of x + y, so the top-left square gets b and its neighbours get a. With
// 8 cells a square is 32 pixels wide, and columns 7 and 0 differ in parity, so the pattern carries
// on when the picture repeats. An odd count would put two equal squares side by side at the seam.
void checker(const std::string& path, const Rgba& a, const Rgba& b, int cells) {
    Canvas c(256, 256, false);
    double s = 256.0 / cells;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            Rgba col = ((x + y) % 2) ? a : b;
            fillRect(c.cr(), x * s, y * s, s, s, col);
            // The strips go over the finished square and cover its top and bottom tenth, 3.2 of 32
            // pixels, which gives it an edge lit from above.
            fillRect(c.cr(), x * s, y * s, s, s * 0.1, shade(col, 1.12));
            fillRect(c.cr(), x * s, y * s + s * 0.9, s, s * 0.1, shade(col, 0.88));
        }
    grain(c, 3, 4, 3, 0.04);
    c.save(path);
}

// A shipping container side: corrugated panel between a dark top and bottom rail, corner posts,
// door bars on the right and a stencilled code.
void container(const std::string& path, const Rgba& base, const char* code) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    corrugated(cr, 0, 0, 512, 512, 16, base);
    // The panel fills the whole picture and the rails then cover its ends. The 6 pixel strips come
    // last because they lie on the rails.
    fillRect(cr, 0, 0, 512, 30, shade(base, 0.55));
    fillRect(cr, 0, 482, 512, 30, shade(base, 0.5));
    fillRect(cr, 0, 0, 512, 6, shade(base, 0.35));
    fillRect(cr, 0, 506, 512, 6, shade(base, 0.35));
    for (int i = 0; i < 2; ++i) { // door locking bars
        // The bars stand at 370 and 430. From 30 they run 452 pixels down to 482, where the bottom
        // rail starts, so a new rail height must be carried over here.
        double x = 370 + i * 60;
        fillRect(cr, x, 30, 10, 452, shade(base, 0.45));
        fillRect(cr, x + 2, 30, 3, 452, shade(base, 0.8));
        fillRect(cr, x - 8, 230, 26, 40, shade(base, 0.4));
    }
    outlinedText(cr, code, 170, 90, 44, Face::Bold, {1, 1, 1, 0.85}, {0, 0, 0, 0}, 0);
    outlinedText(cr, "MAX GROSS 30480 KG", 150, 140, 18, Face::Bold, {1, 1, 1, 0.7}, {0, 0, 0, 0}, 0);
    grain(c, 11, 4, 5, 0.1);
    // Rust and dirt streaks.
    Noise n(21);
    // The streaks come after the grain and so lie over its speckle. Their place and length depend
    // on i and the noise seed alone, so they do not shift when other parts change.
    for (int i = 0; i < 40; ++i) {
        double x = n.value(i * 1.7, 0.3, 64) * 512, len = 40 + n.value(i * 2.3, 5.1, 64) * 160;
        // Both stops have one colour and differ in alpha, so a streak fades out downwards without
        // changing hue. The gradient has to span the same height as the rectangle below for the
        // fade to end at its foot.
        setLinear(cr, 0, 30, 0, 30 + len, {0.35, 0.18, 0.08, 0.25}, {0.35, 0.18, 0.08, 0});
        cairo_rectangle(cr, x, 30, 3 + (i % 3) * 2, len);
        cairo_fill(cr);
    }
    c.save(path);
}

void metalPlate(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    noiseFill(c, hex(0x6d737b), hex(0x9aa1a9), 31, 4, 5, 0.8);
    // Diamond tread: raised lozenges in a staggered grid (tiles: 8 x 8 cells).
    double s = 64;
    // The loops overrun the 8 by 8 grid for the sake of the staggered rows. In column -1 of an odd
    // row cx is -64 + 32 + 16 = -16, and the second lozenge, 32 further on, lands at 16, inside
    // the picture.
    for (int y = 0; y < 9; ++y)
        for (int x = -1; x < 9; ++x) {
            // Lozenges stand at 16, 48, 80 and so on in every row. The half-cell shift keeps those
            // places but swaps the two leans, so a lozenge and the one below it tilt opposite
            // ways. The pattern repeats every 128 pixels, which divides 512 evenly.
            double cx = x * s + ((y % 2) ? s / 2 : 0) + s / 4, cy = y * s;
            for (int k = 0; k < 2; ++k) {
                double ang = k ? 0.8 : -0.8;
                double ox = k ? s / 2 : 0;
                // Without the save and restore, the shift and turn of each lozenge would add to
                // those of the one before. The shape is drawn about the origin so that it turns
                // round its own centre.
                cairo_save(cr);
                cairo_translate(cr, cx + ox, cy + s / 2);
                cairo_rotate(cr, ang);
                roundRect(cr, -s * 0.28 + 1.5, -s * 0.06 + 2.5, s * 0.56, s * 0.12, s * 0.06);
                cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
                cairo_fill(cr);
                roundRect(cr, -s * 0.28, -s * 0.06, s * 0.56, s * 0.12, s * 0.06);
                setLinear(cr, 0, -s * 0.06, 0, s * 0.06, hex(0xd5dadf), hex(0x7b8189));
                cairo_fill(cr);
                cairo_restore(cr);
            }
        }
    grain(c, 32, 8, 4, 0.06);
    c.save(path);
}

void planksTexture(const std::string& path) {
    Canvas c(512, 512, false);
    planks(c, 0, 0, 512, 512, 6, hex(0xa8743e), 41);
    grain(c, 42, 4, 4, 0.08);
    c.save(path);
}

// Railing with alpha: posts and two rails; everything else clear. Tiles sideways.
void railing(const std::string& path) {
    // Posts stand 256 pixels apart, at 40 and 296, and so do the balusters. The next copy's first
    // post falls at 512 + 40 = 552, again 256 further on, so the spacing holds across the seam.
    // The drawing order matters too: posts cover the rails.
    Canvas c(512, 512, true);
    cairo_t* cr = c.cr();
    Rgba wood = hex(0x8a5a2e);
    for (double y : {70.0, 250.0}) { // rails
        fillRect(cr, 0, y, 512, 46, wood);
        fillRect(cr, 0, y, 512, 8, shade(wood, 1.2));
        fillRect(cr, 0, y + 38, 512, 8, shade(wood, 0.6));
    }
    for (double x : {40.0, 296.0}) { // posts
        fillRect(cr, x, 20, 52, 492, shade(wood, 0.9));
        fillRect(cr, x, 20, 10, 492, shade(wood, 1.15));
        fillRect(cr, x + 42, 20, 10, 492, shade(wood, 0.6));
        fillRect(cr, x - 6, 8, 64, 18, shade(wood, 0.7));
        // x + 26 is the middle of the post, and 93 and 273 are the middles of the rails (70 + 23,
        // 250 + 23), so a rivet has to move with its rail.
        rivet(cr, x + 26, 93, 6);
        rivet(cr, x + 26, 273, 6);
    }
    for (double x : {168.0, 424.0}) { // balusters
        // The balusters start at 116, the lower edge of the top rail, and pass in front of the
        // lower rail because they are drawn after it.
        fillRect(cr, x, 116, 20, 396, shade(wood, 0.95));
        fillRect(cr, x, 116, 5, 396, shade(wood, 1.15));
    }
    grain(c, 51, 8, 4, 0.08);
    c.save(path);
}

// Draws one square face of side s with its top-left corner at x, y. Frame, brace and rivets scale
// with f, about 56 pixels at s = 512, while the outline stays 3 pixels wide.
void crateFace(Canvas& c, double x, double y, double s, const Rgba& wood, uint32_t seed) {
    cairo_t* cr = c.cr();
    planks(c, x, y, s, s, 5, wood, seed);
    double f = s * 0.11;
    Rgba frame = shade(wood, 0.8);
    fillRect(cr, x, y, s, f, frame);
    fillRect(cr, x, y + s - f, s, f, frame);
    fillRect(cr, x, y, f, s, frame);
    fillRect(cr, x + s - f, y, f, s, frame);
    // The brace joins opposite inner corners of the frame, and its thickness would spill over the
    // frame there. The clip cuts it to the opening, and the restore must lift that clip before the
    // outline and rivets are drawn.
    cairo_save(cr);
    cairo_rectangle(cr, x + f, y + f, s - 2 * f, s - 2 * f);
    cairo_clip(cr);
    pathRoundBar(cr, x + f, y + s - f, x + s - f, y + f, f * 0.9);
    cairo_set_source_rgba(cr, frame.r, frame.g, frame.b, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, x + 1, y + 1, s - 2, s - 2);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.04, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (double px : {x + f / 2, x + s - f / 2})
        for (double py : {y + f / 2, y + s - f / 2}) rivet(cr, px, py, f * 0.18);
}

void boxes(const std::string& path) {
    Canvas c(512, 512, false);
    crateFace(c, 0, 0, 512, hex(0xb5823f), 61);
    grain(c, 62, 4, 4, 0.07);
    c.save(path);
}

// Bridge: a steel girder along the top quarter, planks below.
void bridge(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    planks(c, 0, 128, 512, 384, 6, hex(0x9c6a36), 71, true);
    fillRect(cr, 0, 0, 512, 128, hex(0x5b6670));
    fillRect(cr, 0, 0, 512, 16, hex(0x7f8c97));
    fillRect(cr, 0, 112, 512, 16, hex(0x3c444b));
    for (int i = 0; i < 4; ++i) { // truss web
        double x = i * 128;
        // Each 128 pixel bay holds one inverted V, and four bays fill the width. The margins of 8
        // leave an even 16 between the feet of neighbouring bays, over the seam as well. The loop
        // only gathers the shapes; the single fill after it paints all eight bars.
        pathRoundBar(cr, x + 8, 104, x + 64, 24, 14);
        pathRoundBar(cr, x + 64, 24, x + 120, 104, 14);
    }
    cairo_set_source_rgba(cr, 0.27, 0.31, 0.35, 1);
    cairo_fill(cr);
    rivets(cr, 0, 0, 512, 16, 16, 4);
    rivets(cr, 0, 112, 512, 16, 16, 4);
    grain(c, 72, 4, 4, 0.08);
    c.save(path);
}

void breakableWall(const std::string& path) {
    Canvas c(256, 256, false);
    bricks(c, 0, 0, 256, 256, 8, 4, hex(0xb5563a), hex(0xcdbfa8), 81);
    cairo_t* cr = c.cr();
    // Cracks: the wall is meant to give way.
    Rng rng(82);
    // The three cracks share one generator and draw from it in a fixed order, so an extra draw or
    // a changed step count alters every crack after it.
    for (int k = 0; k < 3; ++k) {
        double x = rng.range(60, 200), y = rng.range(40, 200);
        cairo_move_to(cr, x, y);
        for (int i = 0; i < 6; ++i) {
            x += rng.range(-25, 25);
            y += rng.range(-25, 25);
            cairo_line_to(cr, x, y);
        }
        cairo_set_source_rgba(cr, 0.15, 0.07, 0.04, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    grain(c, 83, 4, 4, 0.08);
    c.save(path);
}

// Oil barrel: the staves wrap round the upper three quarters; the lid sits in the bottom-left sixteenth.
void barrel(const std::string& path) {
    Canvas c(256, 256, false);
    cairo_t* cr = c.cr();
    Rgba red = hex(0xc3322a);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 256, 0);
    // Nine stops, 32 pixels apart, alternate dark and bright, giving bright staves at 32, 96, 160
    // and 224. Stops 0 and 8 must be alike, here both dark, so that no seam shows where the sides
    // meet round the barrel.
    for (int i = 0; i <= 8; ++i) {
        Rgba col = shade(red, (i % 2) ? 1.15 : 0.8);
        cairo_pattern_add_color_stop_rgb(p, i / 8.0, col.r, col.g, col.b);
    }
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 256, 192);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The last hoop ends at 180 + 12 = 192, exactly where the side area stops. The label below
    // fits between the second hoop's end at 70 and the third's start at 122.
    for (double y : {0.0, 58.0, 122.0, 180.0}) {
        fillRect(cr, 0, y, 256, 12, shade(red, 0.55));
        fillRect(cr, 0, y + 2, 256, 3, shade(red, 1.2));
    }
    // Hazard label.
    fillRect(cr, 90, 72, 76, 48, hex(0xf4c21b));
    cairo_move_to(cr, 128, 78);
    cairo_line_to(cr, 154, 114);
    cairo_line_to(cr, 102, 114);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    outlinedText(cr, "!", 128, 102, 24, Face::Bold, {0.1, 0.1, 0.1, 1}, {0, 0, 0, 0}, 0);
    // Lid and bottom.
    fillRect(cr, 0, 192, 256, 64, hex(0x5a1612));
    for (int k = 0; k < 2; ++k) {
        double cx = 32 + k * 64 + 64 * k, cy = 224;
        cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
        setRadial(cr, cx - 8, cy - 8, 2, 34, shade(red, 1.1), shade(red, 0.6));
        cairo_fill(cr);
        pathRing(cr, cx, cy, 22, 26);
        cairo_set_source_rgb(cr, 0.35, 0.08, 0.06);
        cairo_fill(cr);
        cairo_arc(cr, cx + 10, cy - 8, 5, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
        cairo_fill(cr);
    }
    grain(c, 91, 4, 4, 0.08);
    c.save(path);
}

// Roller: repeats around the drum; yellow and black chevrons between steel bands.
void roller(const std::string& path) {
    Canvas c(256, 256, false);
    cairo_t* cr = c.cr();
    hazardStripes(cr, 0, 0, 256, 256, 32, hex(0xf2b91c), hex(0x1e1e1e));
    // The bands at 0 and 240 touch the picture's edges and join into one 32 pixel band where it
    // repeats round the drum.
    for (double y : {0.0, 120.0, 240.0}) {
        fillRect(cr, 0, y, 256, 16, hex(0x8e959d));
        fillRect(cr, 0, y, 256, 4, hex(0xc6ccd2));
        rivets(cr, 0, y, 256, 16, 8, 3.5);
    }
    grain(c, 101, 4, 4, 0.08);
    c.save(path);
}

// Finish gate, three views over its bounds (x -5..26, y 0..82, z -51..51): from the side the
// camera sees a post with its chequered flag; from the front the banner across the track.
void finishSign(const std::string& path) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    const ThreeViews v{-5, 26, 0, 82, -51, 51, 512, 512};
    // Corners are in pixels. The light colour goes down first, then the odd squares in dark, and
    // the clip trims cells that overrun the far edges. y1 must be the larger value, or no squares
    // are drawn, which is why callers pass the greater model height first. A cell of 0 would keep
    // the loops from ending.
    auto checks = [&](double x0, double y0, double x1, double y1, double cell) {
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        fillRect(cr, x0, y0, x1 - x0, y1 - y0, hex(0xf4f4f4));
        for (int j = 0; y0 + j * cell < y1; ++j)
            for (int i = 0; x0 + i * cell < x1; ++i)
                if ((i + j) % 2) fillRect(cr, x0 + i * cell, y0 + j * cell, cell, cell, hex(0x161616));
        cairo_restore(cr);
    };
    auto stripes = [&](double x0, double y0, double x1, double y1) {
        cairo_save(cr);
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
        hazardStripes(cr, x0, y0, x1 - x0, y1 - y0, 18, hex(0xf2f2f2), hex(0xd8352a));
        cairo_restore(cr);
    };
    // Side.
    cairo_save(cr);
    v.clipSide(cr);
    setLinear(cr, 0, 0, 0, 256, hex(0xd8352a), hex(0x8a1c16));
    cairo_paint(cr);
    stripes(v.sx(-5), v.sy(82), v.sx(2.5), v.sy(0));
    // The cell is 3.5 model units in pixels: 82 units share 256 pixels, which makes about 10.9.
    // The flag is 14 units high, so it holds four rows.
    checks(v.sx(2.5), v.sy(70), v.sx(26), v.sy(56), 256.0 / 82 * 3.5);
    cairo_restore(cr);
    // Top.
    cairo_save(cr);
    v.clipTop(cr);
    checks(0, 256, 256, 512, 16);
    cairo_restore(cr);
    // Front: banner with the word, posts either side.
    cairo_save(cr);
    v.clipFront(cr);
    setLinear(cr, 0, 256, 0, 512, hex(0x9fd3f0), hex(0xe9f4fb));
    cairo_paint(cr);
    // The posts end at z -43.5 and 43.5, where the red banner begins. The chequered strip is drawn
    // later and covers their tops from height 70 up.
    for (double z : {-48.5, 43.5}) stripes(v.fx(z), v.fy(80), v.fx(z + 5), v.fy(0));
    checks(v.fx(-51), v.fy(82), v.fx(51), v.fy(70), 8);
    fillRect(cr, v.fx(-43.5), v.fy(70), v.fx(43.5) - v.fx(-43.5), v.fy(54) - v.fy(70), hex(0xd8352a));
    outlinedText(cr, "FINISH", (v.fx(-43.5) + v.fx(43.5)) / 2, (v.fy(70) + v.fy(54)) / 2, 40, Face::Bold,
                 hex(0xffffff), hex(0x4a0a08), 3);
    cairo_restore(cr);
    c.save(path);
}

void obstacleBoard(const std::string& path) {
    Canvas c(256, 256, false);
    planks(c, 0, 0, 256, 256, 4, hex(0xc08a4a), 111);
    cairo_t* cr = c.cr();
    hazardStripes(cr, 0, 0, 256, 28, 20, hex(0xf2b91c), hex(0x1e1e1e));
    hazardStripes(cr, 0, 228, 256, 28, 20, hex(0xf2b91c), hex(0x1e1e1e));
    grain(c, 112, 4, 4, 0.06);
    c.save(path);
}

// Concrete pipe: the upper three quarters wrap round it (along the length across the picture);
// the ring end sits in the bottom-left sixteenth.
void cylinderPipe(const std::string& path) {
    Canvas c(256, 256, false);
    noiseFill(c, hex(0x8c8f93), hex(0xb9bcc0), 121, 8, 5, 0.9);
    cairo_t* cr = c.cr();
    for (double x : {0.0, 124.0, 248.0}) fillRect(cr, x, 0, 8, 192, hex(0x6e7175));
    fillRect(cr, 0, 92, 256, 14, hex(0xd8a21e));
    // The noise covered the whole canvas, so this quarter is painted over before the ring end goes
    // on it.
    fillRect(cr, 0, 192, 256, 64, hex(0x55585c));
    pathRing(cr, 32, 224, 18, 30);
    cairo_set_source_rgb(cr, 0.7, 0.72, 0.74);
    cairo_fill(cr);
    cairo_arc(cr, 32, 224, 18, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_fill(cr);
    grain(c, 122, 16, 3, 0.06);
    c.save(path);
}

// Log: bark over the upper three quarters, grain along the length; cut rings in the bottom-left sixteenth.
void cylinderLog(const std::string& path) {
    Canvas c(256, 256, false);
    cairo_t* cr = c.cr();
    Noise n(131);
    c.shadePixels([&](int x, int y) {
        double v = n.fbm(x / 256.0, y / 256.0, 4, 4);
        // The sine makes 10 waves in 192 pixels, one ridge every 19.2. A whole number keeps its
        // phase equal at 0 and 192, which meet round the log, and the noise term bends the ridges.
        double ridge = 0.5 + 0.5 * std::sin(y / 192.0 * 2 * M_PI * 10 + v * 6);
        return mix(hex(0x3e2a19), hex(0x7a5634), ridge * 0.7 + v * 0.3);
    });
    fillRect(cr, 0, 192, 256, 64, hex(0x4a3320));
    double cx = 32, cy = 224;
    cairo_arc(cr, cx, cy, 30, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.83, 0.66, 0.42);
    cairo_fill(cr);
    for (int r = 4; r < 30; r += 4) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.55, 0.38, 0.2, 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    c.save(path);
}

// Parked car, in the models' three-view layout over its box (80 x 27 x 36).
void obstacleCar(const std::string& path, const Rgba& paint) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    // The origin is the middle of the box. The side view takes the upper half of the picture, the
    // top view the lower left and the front view the lower right; a part seen in two views needs
    // matching numbers in both.
    const ThreeViews v{-40, 40, -13.5, 13.5, -18, 18, 512, 512};
    const Rgba glass = hex(0x5a93b5), dark = hex(0x25272b), chrome = hex(0xb9c0c7);
    // Side: lower body, cabin with windows, wheels, lamps, bumpers.
    cairo_save(cr);
    v.clipSide(cr);
    fillRect(cr, 0, 0, 512, 256, shade(paint, 0.8));
    v.sidePath(cr, {{-40, -8}, {40, -8}, {40, -1}, {37.5, 3}, {-38, 3.5}, {-40, 0}});
    setLinear(cr, 0, v.sy(3.5), 0, v.sy(-8), shade(paint, 1.2), shade(paint, 0.75));
    cairo_fill(cr);
    v.sidePath(cr, {{-27, 3}, {16, 3}, {4, 13.5}, {-16, 13.5}});
    setLinear(cr, 0, v.sy(13.5), 0, v.sy(3), shade(paint, 1.25), shade(paint, 0.95));
    cairo_fill(cr);
    v.sidePath(cr, {{-23, 4.5}, {-7, 4.5}, {-7, 12}, {-15, 12}});
    cairo_set_source_rgb(cr, glass.r, glass.g, glass.b);
    cairo_fill(cr);
    // The last fill cleared the path but kept the source, so this window takes the same glass
    // colour.
    v.sidePath(cr, {{-5, 4.5}, {12.5, 4.5}, {3, 12}, {-5, 12}});
    cairo_fill(cr);
    v.side(cr, -40, -13.5, 40, -8, dark);
    v.side(cr, -6, -1.5, 1, -0.5, chrome);    // door handle
    v.side(cr, -6.5, -7.5, -6, 3, shade(paint, 0.55)); // door seam
    v.side(cr, 37.5, -1, 40, 2, hex(0xfff2b0)); // headlamp
    v.side(cr, -40, -0.5, -38, 2.5, hex(0xd63a2a));
    v.side(cr, 37, -7, 40, -3.5, chrome);
    v.side(cr, -40, -7, -37, -3.5, chrome);
    for (double wx : {-25.0, 25.0}) {
        // 6.21 units at 512 / 80 = 6.4 pixels each give a radius of about 39.7. Arch, tyre and hub
        // follow from large to small, since each covers the middle of the one before.
        double cx = v.sx(wx), cy = v.sy(-7.5), r = 6.21 / 80 * 512;
        cairo_arc(cr, cx, cy, r * 1.12, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.11);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
        setLinear(cr, 0, cy - r, 0, cy + r, hex(0xe3e7ea), hex(0x7d838a));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Top: bonnet, windscreen, roof, rear window, boot.
    cairo_save(cr);
    v.clipTop(cr);
    fillRect(cr, 0, 256, 256, 256, shade(paint, 1.05));
    // Glass and roof meet at x -16 and 4, the roof corners of the cabin in the side view, and the
    // glass ends at its foot, -27 and 16.
    v.top(cr, 4, -13.5, 16, 13.5, glass);
    v.top(cr, -27, -13.5, -16, 13.5, shade(glass, 0.85));
    v.top(cr, -16, -13.5, 4, 13.5, shade(paint, 1.15));
    v.top(cr, -40, -18, 40, -16, dark);
    v.top(cr, -40, 16, 40, 18, dark);
    v.top(cr, 20, -1, 38, 1, shade(paint, 0.8)); // bonnet crease
    cairo_restore(cr);
    // Front: grille, lamps, windscreen, bumper, tyres.
    cairo_save(cr);
    v.clipFront(cr);
    fillRect(cr, 256, 256, 256, 256, shade(paint, 0.9));
    v.front(cr, -13.5, 3, 13.5, 13.5, glass);
    v.front(cr, -16, -8, 16, -13.5, dark);
    v.front(cr, -7, -5, 7, 1.5, hex(0x2b2d31));
    for (double z : {-11.5, 11.5}) v.front(cr, z - 3, -2, z + 3, 2, hex(0xfff2b0));
    v.front(cr, -16.5, -7, 16.5, -3.5, chrome);
    // Drawn last, the tyres cover the bumper's ends. Their top at -1.3 agrees with the side view's
    // wheel, centre -7.5 plus radius 6.21.
    v.front(cr, -18, -13.5, -12.5, -1.3, hex(0x1c1d20));
    v.front(cr, 12.5, -13.5, 18, -1.3, hex(0x1c1d20));
    cairo_restore(cr);
    grain(c, 141, 4, 4, 0.04);
    c.save(path);
}

// Bonus pickup: a glowing stopwatch token on a clear background.
void pickup(const std::string& path) {
    Canvas c(128, 128, true);
    cairo_t* cr = c.cr();
    // The glow reaches zero alpha at radius 64, half the canvas, so it is not cut off at the
    // edges.
    setRadial(cr, 64, 64, 20, 64, {0.6, 1, 0.85, 0.7}, {0.6, 1, 0.85, 0});
    cairo_paint(cr);
    cairo_arc(cr, 64, 68, 36, 0, 2 * M_PI);
    setLinear(cr, 0, 32, 0, 104, hex(0x9dffd9), hex(0x13a77a));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.2);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundRect(cr, 54, 20, 20, 12, 3);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.2);
    cairo_fill(cr);
    cairo_arc(cr, 64, 68, 26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    pathRoundBar(cr, 64, 68, 64, 48, 6);
    pathRoundBar(cr, 64, 68, 78, 74, 6);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.2);
    cairo_fill(cr);
    outlinedText(cr, "+", 100, 30, 34, Face::Bold, {1, 1, 1, 1}, {0.05, 0.25, 0.2, 1}, 3);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Each entry pairs a picture name with a function that takes just the path. Drawings that need
    // colours or a text are wrapped in a lambda that fixes them, which is how one function serves
    // several pictures. A new drawing needs an entry here to be reached.
    return runGenerators(argc, argv, {
        {"checker", [](const std::string& p) { checker(p, hex(0xe08a2c), hex(0x3b3f46), 8); }},
        {"checker2", [](const std::string& p) { checker(p, hex(0x8fa3b8), hex(0xd6dde5), 8); }},
        {"container", [](const std::string& p) { container(p, hex(0xc9a227), "TVXU 204613"); }},
        {"container_desert", [](const std::string& p) { container(p, hex(0xb5532d), "DSRT 117840"); }},
        {"container_city", [](const std::string& p) { container(p, hex(0x2b8a94), "CTYU 563022"); }},
        {"container_arctic", [](const std::string& p) { container(p, hex(0xc23a2e), "ARCU 908154"); }},
        {"metal_plate", metalPlate},
        {"planks", planksTexture},
        {"transparent_a", railing},
        {"boxes", boxes},
        {"bridge", bridge},
        {"breakable_wall", breakableWall},
        {"barrel", barrel},
        {"roller", roller},
        {"finish_sign", finishSign},
        {"obstacle_board", obstacleBoard},
        {"cylinder_pipe", cylinderPipe},
        {"cylinder_log", cylinderLog},
        {"obstacle_car_red", [](const std::string& p) { obstacleCar(p, hex(0xc8302a)); }},
        {"obstacle_car_blue", [](const std::string& p) { obstacleCar(p, hex(0x2a62c8)); }},
        {"pickup", pickup},
    });
}
