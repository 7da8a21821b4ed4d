// Sky boxes: one side picture used on all four walls (so it wraps around horizontally) and one top.
// The horizon lies at the middle of the side; the top's colour matches the sides' upper edge.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Noise.h"
#include "Palette.h"
#include "TexKit.h"

#include <algorithm>
#include <cmath>

using namespace art;

namespace {

struct SkyStyle {
    Rgba top, horizon, below, hills, hills2;
    double cloudAmount;
    uint32_t seed;
    bool peaks;   // snowy peaks instead of rounded hills
    bool skyline; // city towers
    bool sea;     // open water below the horizon
};

SkyStyle styleFor(const std::string& name) {
    if (name == "desert_sky")
        return {hex(0x3f78b8), hex(0xf0b878), hex(0xcd8a48), hex(0xb9754a), hex(0x9c5c38), 0.35, 401, false, false, false};
    if (name == "city_sky")
        return {hex(0x34506e), hex(0xe6b47c), hex(0x9b753f), hex(0x5d6778), hex(0x454d5b), 0.5, 402, false, true, false};
    if (name == "arctic_sky")
        return {hex(0x4f86c6), hex(0xeaf4fb), hex(0xffffff), hex(0xb9cde0), hex(0x92abc4), 0.45, 403, true, false, false};
    if (name == "tropic_water_sky")
        return {hex(0x2a7fd0), hex(0xc9f0fa), hex(0x3b9fc4), hex(0x4f9f7a), hex(0x3a8060), 0.55, 404, false, false, true};
    return {hex(0x2476c9), hex(0xb3e6f3), hex(0x3770a9), hex(0x4f9f7a), hex(0x2f7d4f), 0.4, 405, false, false, true};
}

// The faces' size on disk. The water's sky is only ever seen reflected, rippled and faint, so
// half the detail of a real sky is plenty, and its cube (kept with all its smaller levels for the
// ripples) takes a quarter of the memory.
int faceSize(const std::string& sky) { return sky == "tropic_water_sky" ? 256 : 512; }

// Writes the picture drawn at 512 pixels at the sky's own face size, averaged down.
void saveFace(Canvas& c, const std::string& sky, const std::string& path) {
    const int size = faceSize(sky);
    if (size == c.w()) {
        c.save(path);
        return;
    }
    Canvas small(size, size, false);
    cairo_t* cr = small.cr();
    cairo_scale(cr, double(size) / c.w(), double(size) / c.h());
    cairo_set_source_surface(cr, c.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    small.save(path);
}

// Periodic ridge line: heights repeat every `w` pixels so neighbouring walls join.
double ridge(double x, double w, uint32_t seed, double amp, bool sharp) {
    Rng rng(seed);
    double y = 0;
    for (int k = 1; k <= 7; ++k) {
        double a = rng.range(0.3, 1.0) / k, ph = rng.range(0, 6.28);
        double s = std::sin(2 * M_PI * k * x / w + ph);
        y += a * (sharp ? (1 - std::fabs(s)) * 2 - 1 : s);
    }
    return y * amp;
}

// Flat-shaded low-poly clouds; each is drawn again one face-width left and right so the wrap joins.
void clouds(cairo_t* cr, double S, double y0, double y1, const SkyStyle& st) {
    Rng rng(st.seed + 9);
    int count = int(3 + st.cloudAmount * 8);
    for (int i = 0; i < count; ++i) {
        double cx = rng.uniform() * S, cy = rng.range(y0, y1), w = rng.range(40, 90) * (0.6 + st.cloudAmount);
        double h = w * rng.range(0.25, 0.4);
        double lift[5];
        for (double& l : lift) l = rng.range(0.5, 1.0);
        for (double off : {-S, 0.0, S}) {
            double x = cx + off;
            // Lower, shaded half.
            cairo_move_to(cr, x - w, cy);
            cairo_line_to(cr, x + w, cy);
            cairo_line_to(cr, x + w * 0.7, cy + h * 0.3);
            cairo_line_to(cr, x - w * 0.75, cy + h * 0.3);
            cairo_close_path(cr);
            Rgba under = mix(hex(0xffffff), st.horizon, 0.45);
            cairo_set_source_rgba(cr, under.r, under.g, under.b, 0.9);
            cairo_fill(cr);
            // Upper, lit crown.
            cairo_move_to(cr, x - w, cy);
            cairo_line_to(cr, x - w * 0.6, cy - h * lift[0] * 0.6);
            cairo_line_to(cr, x - w * 0.25, cy - h * lift[1]);
            cairo_line_to(cr, x + w * 0.15, cy - h * lift[2] * 1.1);
            cairo_line_to(cr, x + w * 0.55, cy - h * lift[3] * 0.7);
            cairo_line_to(cr, x + w, cy);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
            cairo_fill(cr);
            cairo_move_to(cr, x - w * 0.25, cy - h * lift[1]);
            cairo_line_to(cr, x + w * 0.15, cy - h * lift[2] * 1.1);
            cairo_line_to(cr, x + w * 0.05, cy);
            cairo_close_path(cr);
            Rgba facet = mix(hex(0xffffff), st.top, 0.12);
            cairo_set_source_rgba(cr, facet.r, facet.g, facet.b, 0.9);
            cairo_fill(cr);
        }
    }
}

void side(const std::string& path, const std::string& sky) {
    SkyStyle st = styleFor(sky);
    const int S = 512;
    Canvas c(S, S, false);
    cairo_t* cr = c.cr();
    double hz = S * 0.5;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, hz);
    cairo_pattern_add_color_stop_rgb(p, 0, st.top.r, st.top.g, st.top.b);
    Rgba mid = mix(st.top, st.horizon, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 0.6, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, st.horizon.r, st.horizon.g, st.horizon.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, S, hz);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    clouds(cr, S, S * 0.1, hz - 40, st);
    // Below the horizon: haze into the fog colour.
    setLinear(cr, 0, hz, 0, S, mix(st.horizon, st.below, 0.5), st.below);
    cairo_rectangle(cr, 0, hz, S, S - hz);
    cairo_fill(cr);
    // Distant ranges, two layers, both periodic across the face.
    for (int layer = 0; layer < 2; ++layer) {
        Rgba col = layer ? st.hills2 : mix(st.hills, st.horizon, 0.35);
        double base = hz + (layer ? 6 : -2), amp = layer ? 14 : 26, lift = layer ? 18 : 40;
        if (st.sea && layer == 1) break;
        // Straight facets between samples that divide the face, each lit a little differently.
        int step = layer ? 16 : 32;
        for (int x = 0; x < S; x += step) {
            double ya = base - lift - ridge(x, S, st.seed + layer * 17, amp, st.peaks);
            double yb = base - lift - ridge(x + step, S, st.seed + layer * 17, amp, st.peaks);
            cairo_move_to(cr, x, S);
            cairo_line_to(cr, x, ya);
            cairo_line_to(cr, x + step, yb);
            cairo_line_to(cr, x + step, S);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, col.r, col.g, col.b);
            cairo_fill(cr);
            // A lit or shaded facet just under the ridge, tapering into the slope.
            double mid = std::max(ya, yb) + step * 0.6;
            cairo_move_to(cr, x, ya);
            cairo_line_to(cr, x + step, yb);
            cairo_line_to(cr, x + step * (yb < ya ? 0.35 : 0.65), mid);
            cairo_close_path(cr);
            Rgba f = shade(col, yb < ya ? 1.07 : 0.93);
            cairo_set_source_rgb(cr, f.r, f.g, f.b);
            cairo_fill(cr);
        }
        if (st.peaks) { // snow caps on the far range
            int step = layer ? 16 : 32;
            for (int x = 0; x < S; x += step) {
                double ya = base - lift - ridge(x, S, st.seed + layer * 17, amp, true);
                double yb = base - lift - ridge(x + step, S, st.seed + layer * 17, amp, true);
                double snowLine = hz - 34;
                if (ya > snowLine && yb > snowLine) continue;
                cairo_move_to(cr, x, std::min(ya, snowLine));
                cairo_line_to(cr, x, ya);
                cairo_line_to(cr, x + step, yb);
                cairo_line_to(cr, x + step, std::min(yb, snowLine));
                cairo_close_path(cr);
                cairo_set_source_rgba(cr, 1, 1, 1, layer ? 0.6 : 0.85);
                cairo_fill(cr);
            }
        }
    }
    if (st.skyline) {
        Rng rng(st.seed + 3);
        double x = 0;
        while (x < S) {
            double bw = rng.range(18, 44), bh = rng.range(20, 80);
            if (x + bw > S) bw = S - x;
            // A one-pixel gap either side of every tower, so the wrap falls in a gap too.
            fillRect(cr, x + 1, hz + 4 - bh, bw - 2, bh + 30, mix(st.hills2, st.horizon, 0.2));
            for (double wy = hz + 8 - bh; wy < hz; wy += 9)
                for (double wx = x + 4; wx < x + bw - 6; wx += 7)
                    if (rng.uniform() < 0.3) fillRect(cr, wx, wy, 3, 4, hex(0xffd27a, 0.8));
            x += bw;
        }
    }
    if (st.sea) {
        setLinear(cr, 0, hz, 0, S, hex(0x47c6d3), st.below);
        cairo_rectangle(cr, 0, hz + 2, S, S - hz);
        cairo_fill(cr);
        Rng rng(st.seed + 5);
        for (int i = 0; i < 60; ++i) {
            double y = hz + 6 + rng.uniform() * (S - hz - 10);
            fillRect(cr, rng.uniform() * (S - 30), y, rng.range(8, 30), 1.5, {1, 1, 1, 0.35});
        }
    }
    // Everything below the horizon fades into the course's fog colour, which distant ground takes on.
    setLinear(cr, 0, hz + 8, 0, S * 0.8, {st.below.r, st.below.g, st.below.b, 0}, st.below);
    cairo_rectangle(cr, 0, hz + 8, S, S - hz - 8);
    cairo_fill(cr);
    saveFace(c, sky, path);
}

void top(const std::string& path, const std::string& sky) {
    SkyStyle st = styleFor(sky);
    const int S = 512;
    Canvas c(S, S, false);
    Noise n(st.seed + 21);
    c.shadePixels([&](int x, int y) {
        double u = double(x) / S, v = double(y) / S;
        // Faint clouds in the middle, the exact side-top colour at every edge.
        double edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * 2;
        double d = n.fbm(u, v, 4, 4);
        double a = std::clamp((d - 0.55) * 2.5, 0.0, 1.0) * std::clamp(edge * 2, 0.0, 1.0) * st.cloudAmount;
        Rgba zenith = shade(st.top, 0.92);
        Rgba col = mix(st.top, zenith, std::clamp(edge, 0.0, 1.0));
        return mix(col, mix(st.top, hex(0xffffff), 0.6), a * 0.5);
    });
    saveFace(c, sky, path);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, Painter> painters;
    for (const char* sky : {"desert_sky", "tropic_sky", "city_sky", "arctic_sky", "tropic_water_sky"}) {
        std::string s = sky;
        painters[s + "_side"] = [s](const std::string& p) { side(p, s); };
        painters[s + "_top"] = [s](const std::string& p) { top(p, s); };
    }
    return runGenerators(argc, argv, painters);
}
