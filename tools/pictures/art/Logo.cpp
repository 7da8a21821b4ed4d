/*
 * Paints the game's logo in its own fixed coordinates, which one translate and scale at the start
 * fit to the requested place: a swoosh, then a badge, then the slanted title and an upright
 * subtitle.
 */
#include "Logo.h"

#include "Draw.h"

#include <cmath>

namespace art {

void paintLogo(cairo_t* cr, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // A speed swoosh behind the title.
    cairo_move_to(cr, 20, 170);
    cairo_curve_to(cr, 160, 120, 380, 200, 540, 110);
    cairo_line_to(cr, 548, 132);
    cairo_curve_to(cr, 380, 222, 170, 150, 24, 196);
    cairo_close_path(cr);
    // The colour fades in from fully clear at the left end to nearly opaque at the right.
    setLinear(cr, 20, 0, 548, 0, hex(0xff7a1a, 0.0), hex(0xffb21e, 0.95));
    cairo_fill(cr);
    // "3D" in a tilted badge.
    cairo_save(cr);
    // Moves the origin to the badge's centre, so it tilts about its middle with the right side up.
    cairo_translate(cr, 92, 96);
    cairo_rotate(cr, -0.12);
    roundRect(cr, -72, -56, 144, 112, 22);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_fill(cr);
    roundRect(cr, -64, -48, 128, 96, 16);
    setLinear(cr, 0, -48, 0, 48, hex(0xff5a3a), hex(0xb01c16));
    cairo_fill(cr);
    outlinedText(cr, "3D", 0, 0, 72, Face::Bold, hex(0xffffff), kEdge, 4);
    cairo_restore(cr);
    // The title.
    cairo_matrix_t slant;
    // Gives x' = x - 0.12y. As y points down, a point 48 above the centre moves 5.76 to the right.
    cairo_matrix_init(&slant, 1, 0, -0.12, 1, 0, 0);
    cairo_save(cr);
    cairo_translate(cr, 350, 92);
    cairo_transform(cr, &slant); // lean forward
    outlinedText(cr, "岚渊驰骋", 0, 0, 96, Face::Cjk, hex(0xffde41), kEdge, 9);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 350, 92);
    cairo_transform(cr, &slant);
    cairo_new_path(cr);
    // Repeats the title under the same transform as a clip, so the pale band below brightens only
    // the upper part of the letters and not their outline.
    pathGlyph(cr, "岚渊驰骋", 0, 0, 96, Face::Cjk);
    cairo_clip(cr);
    cairo_rectangle(cr, -200, -60, 400, 48);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    outlinedText(cr, "OFF-ROAD STUNT RACING", 356, 172, 24, Face::Bold, hex(0xffffff), kEdge, 3);
        cairo_restore(cr);
}

} // namespace art
