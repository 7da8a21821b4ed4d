#pragma once
// Building blocks of the material and object textures. Everything that covers a whole texture
// tiles at its edges.
#include "Canvas.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace art {

// Every pixel a mix of a and b by tileable fractal noise.
void noiseFill(Canvas& c, const Rgba& a, const Rgba& b, uint32_t seed, int period, int octaves,
               double contrast = 1.0);
// Brightens and darkens existing pixels by tileable noise (strength 0.1 = +-10 %); alpha kept.
void grain(Canvas& c, uint32_t seed, int period, int octaves, double strength);
// Wooden boards across the rectangle (horizontal boards unless vertical), with grain and seams.
void planks(Canvas& c, double x, double y, double w, double h, int boards, const Rgba& base, uint32_t seed,
            bool vertical = false);
// Corrugated sheet metal with ribs across x (vertical ribs).
void corrugated(cairo_t* cr, double x, double y, double w, double h, int ribs, const Rgba& base);
void rivets(cairo_t* cr, double x, double y, double w, double h, int n, double r, bool horizontal = true);
void rivet(cairo_t* cr, double x, double y, double r);
void hazardStripes(cairo_t* cr, double x, double y, double w, double h, double stripe, const Rgba& a,
                   const Rgba& b);
// A brick bond over the rectangle; rows and cols chosen by the caller so it tiles.
void bricks(Canvas& c, double x, double y, double w, double h, int rows, int cols, const Rgba& brick,
            const Rgba& mortar, uint32_t seed);
// A simple window: frame, glass with a diagonal sheen.
void window(cairo_t* cr, double x, double y, double w, double h, const Rgba& frame, const Rgba& glass);
void fillRect(cairo_t* cr, double x, double y, double w, double h, const Rgba& c);

} // namespace art

namespace art {

// The layout the models use for an object's picture: a side view (x across, y up) over the top half,
// a view from above (x across, far side +z at the top) in the bottom-left quarter and a view from
// the front (z across with -z on the left, y up) in the bottom-right quarter, each spanning the
// model's bounding box. These map model coordinates to picture pixels.
struct ThreeViews {
    double x0, x1, y0, y1, z0, z1;
    double W, H;
    double sx(double x) const { return (x - x0) / (x1 - x0) * W; }
    double sy(double y) const { return (y1 - y) / (y1 - y0) * H / 2; }
    double tx(double x) const { return (x - x0) / (x1 - x0) * W / 2; }
    double ty(double z) const { return H / 2 + (z1 - z) / (z1 - z0) * H / 2; }
    double fx(double z) const { return W / 2 + (z - z0) / (z1 - z0) * W / 2; }
    double fy(double y) const { return H / 2 + (y1 - y) / (y1 - y0) * H / 2; }
    // Rectangles given in model units, filled with c.
    void side(cairo_t* cr, double xa, double ya, double xb, double yb, const Rgba& c) const;
    void top(cairo_t* cr, double xa, double za, double xb, double zb, const Rgba& c) const;
    void front(cairo_t* cr, double za, double ya, double zb, double yb, const Rgba& c) const;
    // Path of a side-view polygon given as x, y pairs.
    void sidePath(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) const;
    // Clip to one region (side, top or front) for painting it whole.
    void clipSide(cairo_t* cr) const { cairo_rectangle(cr, 0, 0, W, H / 2); cairo_clip(cr); }
    void clipTop(cairo_t* cr) const { cairo_rectangle(cr, 0, H / 2, W / 2, H / 2); cairo_clip(cr); }
    void clipFront(cairo_t* cr) const { cairo_rectangle(cr, W / 2, H / 2, W / 2, H / 2); cairo_clip(cr); }
};

} // namespace art
