// The player's vehicle: chassis and tyre textures for every paint, and the side-view pictures the
// result popup shows when a paint is unlocked.
#include "CarArt.h"
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "TexKit.h"

#include <cmath>

using namespace art;

namespace {

const char* kBrovik[] = {"fast_fire", "black", "beehive", "shark"};
const char* kBeetle[] = {"blue_squid", "green_flames", "red_zebra", "secret_paint"};

Rgba rimFor(const std::string& paint) {
    if (paint == "fast_fire") return hex(0xffc640);
    if (paint == "black") return hex(0xc9ced6);
    if (paint == "beehive") return hex(0xf5b915);
    if (paint == "shark") return hex(0xd7dee4);
    if (paint == "blue_squid") return hex(0xe8eef7);
    if (paint == "green_flames") return hex(0x9dff6a);
    if (paint == "red_zebra") return hex(0xf2f2f2);
    return hex(0xffd24a);
}

// The body's pattern over one view, mirrored so the front (+x) gets the head of the pattern.
void patternView(cairo_t* cr, double x, double y, double w, double h, const std::string& paint, bool mirror) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (mirror) {
        cairo_translate(cr, 2 * x + w, 0);
        cairo_scale(cr, -1, 1);
    }
    paintPattern(cr, x, y, w, h, paint);
    cairo_restore(cr);
}

// Chassis picture in the models' three-view layout over the chassis bounds (83 x 31 or 27 x 62,
// arches included): the side with windows, frame, stacks and lamps; the view from above with
// windscreen, roof and load bed; the front with grille, lamps and windscreen.
void chassis(const std::string& path, const std::string& body, const std::string& paint) {
    Canvas c(512, 512, false);
    cairo_t* cr = c.cr();
    bool beetle = body == "classic";
    const ThreeViews v{-41.58, 41.58, -12.36, beetle ? 15.0 : 19.0, -31, 31, 512, 512};
    const Rgba glass = hex(0x7fc4e0), dark = hex(0x23252a), chrome = hex(0xc9ced6);
    // Side.
    patternView(cr, 0, 0, 512, 256, paint, true);
    fillRect(cr, 0, 0, 512, v.sy(beetle ? 12 : 15), {1, 1, 1, 0.1});
    v.side(cr, -41.58, -12.36, 41.58, -6, dark); // frame and sills
    if (beetle) {
        v.sidePath(cr, {{-21, 5}, {-6, 5}, {-6, 13}, {-15, 12.5}});
        cairo_set_source_rgb(cr, glass.r, glass.g, glass.b);
        cairo_fill(cr);
        v.sidePath(cr, {{-4, 5}, {8, 5}, {4, 11.5}, {-4, 13.5}});
        cairo_fill(cr);
        v.side(cr, -13, -7.5, 11, -5.5, chrome); // running board
        v.side(cr, 29, 0, 31.5, 3, hex(0xfff2b0));
        v.side(cr, -31, 0, -29.5, 3, hex(0xd63a2a));
    } else {
        v.sidePath(cr, {{-11, 5}, {1, 5}, {1, 13.5}, {-9.3, 13.5}});
        cairo_set_source_rgb(cr, glass.r, glass.g, glass.b);
        cairo_fill(cr);
        v.sidePath(cr, {{2.5, 5}, {9.5, 5}, {3.3, 13.5}, {2.5, 13.5}});
        cairo_fill(cr);
        v.side(cr, -15.5, 4, -13.5, 19, chrome);  // exhaust stacks
        v.side(cr, -31, 5, -13, 7, shade(dark, 1.5)); // bed rail
        v.side(cr, 30.5, -1.5, 32.5, 2.5, hex(0xfff2b0));
        v.side(cr, -31, 0, -29.5, 4, hex(0xd63a2a));
        v.side(cr, -7, 15, 1, 16.5, hex(0xffd24a)); // roof light bar
    }
    v.side(cr, 30, -9, 33.5, -4, chrome);   // bumpers
    v.side(cr, -33.5, -9, -30, -4, chrome);
    v.side(cr, -1.5, -5, -1, 4.5, {0, 0, 0, 0.35}); // door seam
    v.side(cr, -6, 0.5, -2.5, 1.5, chrome);         // handle
    // From above.
    patternView(cr, 0, 256, 256, 256, paint, true);
    if (beetle) {
        v.top(cr, 1, -12, 11, 12, glass);
        v.top(cr, -27, -11, -19, 11, shade(glass, 0.85));
    } else {
        v.top(cr, 3, -12.5, 11, 12.5, glass);
        v.top(cr, -13, -12.5, -10, 12.5, shade(glass, 0.85));
        v.top(cr, -31, -12.5, -13, 12.5, hex(0x5a3b22)); // load bed floor
        for (int i = 0; i < 5; ++i) v.top(cr, -31, -12.5 + i * 5, -13, -12 + i * 5, hex(0x3e2716));
        v.top(cr, -7, -9, 1, 9, hex(0xffd24a));
    }
    v.top(cr, -41.58, -31, 41.58, -15, dark); // arches' outer tops stay dark at the far edges
    v.top(cr, -41.58, 15, 41.58, 31, dark);
    // Front.
    patternView(cr, 256, 256, 256, 256, paint, false);
    v.front(cr, -31, -12.36, 31, -6, dark);
    v.front(cr, -31, -12.36, -15, 19, dark); // wheel arches beside the body
    v.front(cr, 15, -12.36, 31, 19, dark);
    if (beetle) {
        v.front(cr, -11, 2, 11, 13, glass);
        v.front(cr, -5, -5, 5, 0, hex(0x2b2d31));
        for (double z : {-9.0, 9.0}) v.front(cr, z - 2.5, -2, z + 2.5, 2, hex(0xfff2b0));
    } else {
        v.front(cr, -12.5, 4, 12.5, 15, glass);
        v.front(cr, -8, -5, 8, 2, hex(0x2b2d31));
        for (int i = 0; i < 4; ++i) v.front(cr, -8, -4.5 + i * 1.7, 8, -4 + i * 1.7, chrome);
        for (double z : {-11.0, 11.0}) v.front(cr, z - 2.5, -1.5, z + 2.5, 2.5, hex(0xfff2b0));
    }
    v.front(cr, -15, -9, 15, -4, chrome);
    grain(c, 501, 8, 4, 0.03);
    c.save(path);
}

// Layout of the models' tyre: the side wall and rim as a disc filling the top-left three quarters
// square (the tyre's radius 12 reaching its edges, the rim radius 6.5), and the tread round the
// bottom quarter (across the picture once round, down the picture across the tread).
void tire(const std::string& path, const std::string& paint) {
    Canvas c(256, 256, false);
    cairo_t* cr = c.cr();
    fillRect(cr, 0, 0, 256, 256, hex(0x1d1e21));
    double cx = 96, cy = 96, R = 96;
    cairo_arc(cr, cx, cy, R, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
    cairo_fill(cr);
    pathRing(cr, cx, cy, R * 0.72, R * 0.8);
    cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
    cairo_fill(cr);
    for (int i = 0; i < 18; ++i) { // shoulder lugs
        double a = i * 2 * M_PI / 18;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a);
        fillRect(cr, R * 0.84, -5, R * 0.14, 10, hex(0x2a2b2f));
        cairo_restore(cr);
    }
    Rgba rim = rimFor(paint);
    double rr = R * 6.5 / 12;
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    setLinear(cr, 0, cy - rr, 0, cy + rr, shade(rim, 1.25), shade(rim, 0.65));
    cairo_fill(cr);
    pathRing(cr, cx, cy, rr * 0.82, rr * 0.95);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        double a = -M_PI / 2 + i * M_PI / 3;
        cairo_arc(cr, cx + std::cos(a) * rr * 0.6, cy + std::sin(a) * rr * 0.6, rr * 0.14, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.17);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, R * 2.5 / 12, 0, 2 * M_PI);
    setLinear(cr, 0, cy - 20, 0, cy + 20, hex(0xd0d4d8), hex(0x6a7078));
    cairo_fill(cr);
    // Tread: chevron blocks, 18 round.
    fillRect(cr, 0, 192, 256, 64, hex(0x18191b));
    for (int i = 0; i < 18; ++i) {
        double x = i * 256.0 / 18;
        cairo_move_to(cr, x + 1, 196);
        cairo_line_to(cr, x + 9, 196);
        cairo_line_to(cr, x + 13, 224);
        cairo_line_to(cr, x + 9, 252);
        cairo_line_to(cr, x + 1, 252);
        cairo_line_to(cr, x + 5, 224);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0.25, 0.26, 0.28);
    cairo_fill(cr);
    // Right strip beside the wall disc: plain rubber.
    fillRect(cr, 192, 0, 64, 192, hex(0x1d1e21));
    c.save(path);
}

void render(const std::string& path, const std::string& body, const std::string& paint) {
    Canvas c(320, 200, true);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 160, 172);
    cairo_scale(cr, 1, 0.22);
    setRadial(cr, 0, 0, 10, 150, {1, 0.95, 0.7, 0.45}, {1, 0.95, 0.7, 0});
    cairo_arc(cr, 0, 0, 150, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    paintCar(cr, 160, 178, 1.25, body, paint, -0.08);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, Painter> painters;
    for (const char* p : kBrovik) {
        std::string s = p;
        painters["brovik_chassi_" + s] = [s](const std::string& f) { chassis(f, "brovik", s); };
        painters["brovik_tire_" + s] = [s](const std::string& f) { tire(f, s); };
        painters["render_" + s] = [s](const std::string& f) { render(f, "brovik", s); };
    }
    for (const char* p : kBeetle) {
        std::string s = p;
        painters["beetle_chassi_" + s] = [s](const std::string& f) { chassis(f, "classic", s); };
        painters["beetle_tire_" + s] = [s](const std::string& f) { tire(f, s); };
        painters["render_" + s] = [s](const std::string& f) { render(f, "classic", s); };
    }
    return runGenerators(argc, argv, painters);
}
