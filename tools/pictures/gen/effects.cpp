// Effect sheets. Frame strips run left to right, one square frame per cell: the dust and snow
// sheets have 4 frames, the explosion 16.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

using namespace art;

namespace {

// A puff of low-poly blobs that grows and thins out over the frames.
void puffSheet(const std::string& path, const Rgba& core, const Rgba& rim, uint32_t seed) {
    const int F = 4, S = 128;
    Canvas c(F * S, S, true);
    cairo_t* cr = c.cr();
    for (int f = 0; f < F; ++f) {
        // t runs from 0 in the first frame to 1 in the last, here 0, 1/3, 2/3, 1. The division
        // needs at least two frames.
        double t = f / double(F - 1);
        double cx = f * S + S / 2.0, cy = S * (0.58 - 0.08 * t);
        // Restarting the generator with the same seed gives every frame the same nine blobs, so
        // they swell and drift outwards instead of jumping about. This holds only while each frame
        // makes the same draws in the same order.
        Rng rng(seed);
        for (int i = 0; i < 9; ++i) {
            double a = rng.range(0, 2 * M_PI), d = rng.range(0.05, 0.22) * S * (0.6 + 0.6 * t);
            double r = rng.range(0.16, 0.24) * S * (0.7 + 0.55 * t);
            double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d * 0.6;
            cairo_new_sub_path(cr);
            int sides = 7;
            for (int k = 0; k < sides; ++k) {
                // Adding i radians turns each heptagon differently, so the blobs do not line up.
                double aa = k * 2 * M_PI / sides + i;
                cairo_line_to(cr, bx + std::cos(aa) * r, by + std::sin(aa) * r);
            }
            cairo_close_path(cr);
            double alpha = (0.85 - 0.65 * t) * rng.range(0.7, 1.0);
            Rgba col = mix(core, rim, rng.uniform());
            cairo_set_source_rgba(cr, col.r, col.g, col.b, alpha);
            cairo_fill(cr);
        }
    }
    c.save(path);
}

void snowParticle(const std::string& path) {
    Canvas c(64, 64, true);
    cairo_t* cr = c.cr();
    setRadial(cr, 32, 32, 2, 30, {1, 1, 1, 0.95}, {0.85, 0.93, 1, 0});
    cairo_paint(cr);
    // Three bars through the centre, 60 degrees apart, make six arms. They are filled together, so
    // the middle, where they overlap, gets the 0.9 alpha just once.
    for (int i = 0; i < 3; ++i) {
        double a = i * M_PI / 3;
        pathRoundBar(cr, 32 - std::cos(a) * 18, 32 - std::sin(a) * 18, 32 + std::cos(a) * 18,
                     32 + std::sin(a) * 18, 3.5);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    c.save(path);
}

// The bonus ribbon: across the width a bright core with soft edges; along the height it fades
// from the newest end (top) to the oldest (bottom).
void trail(const std::string& path) {
    Canvas c(128, 256, true);
    c.shadePixels([](int x, int y) {
        double u = (x + 0.5) / 128.0, v = (y + 0.5) / 256.0;
        // Pixel centres keep u between 0 and 1, so the sine stays positive. The power 1.5 gives
        // the wide soft edge, the power 8 a narrow bright core.
        double across = std::pow(std::sin(u * M_PI), 1.5);
        double core = std::pow(std::sin(u * M_PI), 8);
        double age = std::clamp(1.0 - v, 0.0, 1.0);
        Rgba col = mix(hex(0x39d8ff), hex(0xfff3a0), core);
        // Despite its name, age is largest at the newest end. On the centre line alpha falls from
        // about 1 at the top to 0.625 halfway and 0.27 at v = 0.97; the last 3 percent then fade
        // to 0 so that the ribbon has no hard end.
        col.a = across * (0.25 + 0.75 * age) * (v > 0.97 ? (1 - v) / 0.03 : 1);
        return col;
    });
    c.save(path);
}

void explosion(const std::string& path) {
    const int F = 16, S = 128;
    Canvas c(F * S, S, true);
    cairo_t* cr = c.cr();
    for (int f = 0; f < F; ++f) {
        double t = f / double(F - 1);
        double cx = f * S + S / 2.0, cy = S / 2.0;
        // The clip keeps a frame's glow and sparks out of the neighbouring frames.
        cairo_save(cr);
        cairo_rectangle(cr, f * S, 0, S, S);
        cairo_clip(cr);
        // Fire ball: grows fast, then turns to smoke.
        double r = S * (0.1 + 0.22 * std::sqrt(t));
        Rgba hot = mix(hex(0xfff2a0), hex(0x7a6a60), std::clamp((t - 0.35) * 1.6, 0.0, 1.0));
        Rgba edge = mix(hex(0xff5a1a), hex(0x3d3632), std::clamp((t - 0.3) * 1.5, 0.0, 1.0));
        double alpha = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
        // As in puffSheet, the fixed seed repeats the same blobs in each frame. The spark angles
        // continue the sequence, so they hold still too.
        Rng rng(600);
        for (int i = 0; i < 10; ++i) {
            double a = rng.range(0, 2 * M_PI), d = rng.range(0, 0.4) * r;
            double br = r * rng.range(0.45, 0.65);
            double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d - t * S * 0.1;
            setRadial(cr, bx, by, 0, br, {hot.r, hot.g, hot.b, alpha}, {edge.r, edge.g, edge.b, alpha * 0.0});
            cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Sparks show in frames 0 to 7, and their alpha 1 - 2t nears 0 by then, so they do not
        // vanish abruptly.
        if (t < 0.5) { // sparks
            for (int i = 0; i < 12; ++i) {
                double a = rng.range(0, 2 * M_PI), d = std::min(r * (1.0 + t * 1.5), S * 0.46);
                pathRoundBar(cr, cx + std::cos(a) * d * 0.6, cy + std::sin(a) * d * 0.6, cx + std::cos(a) * d,
                             cy + std::sin(a) * d, 3);
            }
            cairo_set_source_rgba(cr, 1, 0.85, 0.4, 1 - t * 2);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    return runGenerators(argc, argv, {
        {"dust_sheet", [](const std::string& p) { puffSheet(p, hex(0xd8b27a), hex(0xa07a4a), 701); }},
        {"snow_sheet", [](const std::string& p) { puffSheet(p, hex(0xffffff), hex(0xc6dcf0), 702); }},
        {"snow_particle", snowParticle},
        {"powerup_trail", trail},
        {"jxr_explosion_all", explosion},
    });
}
