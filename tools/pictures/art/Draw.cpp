/*
 * Builds shapes as cairo paths and paints text, buttons, panels and icons from them. The path
 * functions only add an outline to the current path; the caller then fills it, strokes it or hands
 * it to paintIcon, which draws shadow, edge and fill. The gradient functions only set the source,
 * so they can come before or after the path but must come before the paint call. Text goes through
 * setFont, which loads each font file once and keeps it for the life of the process.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

namespace {
const char* fontPath(Face f) {
    switch (f) {
    case Face::Bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case Face::Regular: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::Cjk: return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    }
    return "";
}

// Opens FreeType and each font on first use and caches the result. Nothing here is released, which
// matters because the cairo face goes on using the FT_Face behind it. If a file cannot be opened
// the function throws before storing anything, so a later call tries again.
cairo_font_face_t* faceFor(Face f) {
    static FT_Library lib = nullptr;
    static std::map<Face, cairo_font_face_t*> faces;
    if (!lib && FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType init failed");
    auto it = faces.find(f);
    if (it != faces.end()) return it->second;
    FT_Face ft;
    // Index 0 takes the first face in the file; the .ttc is a collection and may hold several.
    if (FT_New_Face(lib, fontPath(f), 0, &ft)) throw std::runtime_error(std::string("missing font ") + fontPath(f));
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    faces[f] = cf;
    return cf;
}
} // namespace

void setFont(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, faceFor(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    // With hinting and metric rounding off, glyph shapes and extents scale evenly with size, so
    // centring by the ink box holds at small sizes too.
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

// Needs the font to be set first. The returned x and y lead from the text origin to the top left
// corner of the ink, so y is normally negative for text that stands on the baseline.
void inkBox(cairo_t* cr, const std::string& text, double* x, double* y, double* w, double* h) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    *x = e.x_bearing;
    *y = e.y_bearing;
    *w = e.width;
    *h = e.height;
}

// Adds the text outline with its ink, not its advance width or baseline, centred on (cx, cy). The
// font stays set on cr afterwards.
void pathGlyph(cairo_t* cr, const std::string& text, double cx, double cy, double size, Face face) {
    setFont(cr, face, size);
    double x, y, w, h;
    inkBox(cr, text, &x, &y, &w, &h);
    // Subtracting the bearings moves the origin so that the ink lands in the middle. With x = 2, y
    // = -30, w = 40, h = 30 and a centre of (100, 100), the origin is (78, 115) and the ink covers
    // 80 to 120 across and 85 to 115 down.
    cairo_move_to(cr, cx - w / 2 - x, cy - h / 2 - y);
    cairo_text_path(cr, text.c_str());
}

void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Face face,
                  const Rgba& fill, const Rgba& outline, double outlineWidth) {
    cairo_save(cr);
    // Discards any path left by the caller, which would otherwise be outlined and filled with the
    // text.
    cairo_new_path(cr);
    pathGlyph(cr, text, cx, cy, size, face);
    if (outlineWidth > 0) {
        cairo_set_source_rgba(cr, outline.r, outline.g, outline.b, outline.a);
        // A stroke is centred on the path and the fill covers its inner half, so the doubled width
        // leaves outlineWidth visible outside the letters. A width of zero or less skips the
        // outline.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The corners can be at most half the shorter side, so a very large r gives a pill, or a
    // circle when w equals h.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// The coordinates are read in the transform current at this call. Beyond the two ends cairo
// continues the end colours, so a shape may be larger than the gradient's span.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& a, const Rgba& b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

void panelFrame(cairo_t* cr, double w, double h, double r) {
    // The shadow reaches w - 2 and h - 2, while the edge below starts at 2 and stops at w - 8 and
    // h - 10, so the shadow shows at the right and bottom.
    roundRect(cr, 6, 10, w - 8, h - 12, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 10, h - 12, r);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_fill(cr);
    // Inset by 7 units from the edge shape on all four sides; the gradient ends at h - 17, the
    // bottom of this body.
    roundRect(cr, 9, 9, w - 24, h - 26, r - 6);
    setLinear(cr, 0, 9, 0, h - 17, hex(0x3d6f9e), hex(0x1a3050));
    cairo_fill(cr);
}

// Both circles share one centre: inside r0 the colour is a, outside r1 it is b.
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& a, const Rgba& b) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void buttonBase(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& base) {
    const Rgba edge{0.07, 0.09, 0.13, 1};
    // The outline is 4.5 percent of the shorter side but at least 3. For 200 x 100 it is 4.5, the
    // body becomes 197.3 x 92.8, and the shadow, moved by 2.7 and 7.2, ends exactly at the right
    // and bottom of the requested box.
    double o = std::max(3.0, std::min(w, h) * 0.045);
    cairo_save(cr);
    // Drop shadow.
    roundRect(cr, x + o * 0.6, y + o * 1.6, w - o * 0.6, h - o * 1.6, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    // Outline and body.
    double bx = x, by = y, bw = w - o * 0.6, bh = h - o * 1.6;
    roundRect(cr, bx, by, bw, bh, radius);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
    cairo_fill(cr);
    roundRect(cr, bx + o, by + o, bw - 2 * o, bh - 2 * o, radius - o);
    setLinear(cr, 0, by, 0, by + bh, shade(base, 1.25), shade(base, 0.62));
    cairo_fill(cr);
    // Lower rim, a darker band that gives the button depth.
    roundRect(cr, bx + o, by + bh * 0.55, bw - 2 * o, bh * 0.45 - o, radius - o);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.10);
    cairo_fill(cr);
    // Gloss.
    roundRect(cr, bx + o * 2, by + o * 1.6, bw - o * 4, bh * 0.42, std::max(2.0, radius - o * 2));
    setLinear(cr, 0, by + o, 0, by + bh * 0.48, {1, 1, 1, 0.55}, {1, 1, 1, 0.06});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Expects a finished path and leaves none behind. The even-odd rule keeps the holes of rings and
// gears open, but it also cuts a hole wherever two sub-paths overlap.
void paintIcon(cairo_t* cr, double outline, const Rgba& fill, const Rgba& edge) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow under the icon.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, outline * 0.8);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_set_line_width(cr, outline * 2);
    // As in outlinedText, the fill that follows hides the inner half of the double-width stroke.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, edge.a);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

// For s = 100 the triangle runs from 36 left of cx to 49.5 right of it, and 50 above and below cy.
void pathPlay(cairo_t* cr, double cx, double cy, double s) {
    double h = s * 0.5, w = s * 0.45;
    cairo_move_to(cr, cx - w * 0.8, cy - h);
    cairo_line_to(cr, cx + w * 1.1, cy);
    cairo_line_to(cr, cx - w * 0.8, cy + h);
    cairo_close_path(cr);
}

void pathPause(cairo_t* cr, double cx, double cy, double s) {
    // The bars cover -0.36 to -0.10 and 0.10 to 0.36 of s, which is symmetric about cx.
    double bw = s * 0.26, bh = s * 0.9;
    roundRect(cr, cx - s * 0.36, cy - bh / 2, bw, bh, bw * 0.25);
    roundRect(cr, cx + s * 0.10, cy - bh / 2, bw, bh, bw * 0.25);
}

// Two half circles, one round each end point; cairo joins them with the straight sides. Equal end
// points give a circle, as atan2(0, 0) is 0.
void pathRoundBar(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    double a = std::atan2(y1 - y0, x1 - x0), r = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r, a - M_PI / 2, a + M_PI / 2);
    cairo_arc(cr, x0, y0, r, a + M_PI / 2, a + 1.5 * M_PI);
    cairo_close_path(cr);
}

void pathCross(cairo_t* cr, double cx, double cy, double s) {
    // Union of two bars drawn as one outline so even-odd filling leaves no hole.
    double a = s * 0.5, t = s * 0.14;
    // Walks round the outline, two corners for each arm tip and then one notch near the centre.
    // For s = 100 the upper left tip has corners (-50, -36) and (-36, -50), followed by the notch
    // at (0, -14).
    double pts[12][2] = {{-a, -a + t}, {-a + t, -a}, {0, -t}, {a - t, -a}, {a, -a + t}, {t, 0},
                         {a, a - t},   {a - t, a},   {0, t},  {-a + t, a}, {-a, a - t}, {-t, 0}};
    cairo_move_to(cr, cx + pts[0][0], cy + pts[0][1]);
    for (int i = 1; i < 12; ++i) cairo_line_to(cr, cx + pts[i][0], cy + pts[i][1]);
    cairo_close_path(cr);
}

void pathArrow(cairo_t* cr, double cx, double cy, double s, double angle) {
    double p[7][2] = {{-0.5, -0.15}, {0.05, -0.15}, {0.05, -0.42}, {0.5, 0},
                      {0.05, 0.42},  {0.05, 0.15},  {-0.5, 0.15}};
    double c = std::cos(angle), sn = std::sin(angle);
    for (int i = 0; i < 7; ++i) {
        double x = p[i][0] * s, y = p[i][1] * s;
        // With y pointing down, a positive angle turns the arrow clockwise on screen, so pi / 2
        // points down.
        double rx = cx + x * c - y * sn, ry = cy + x * sn + y * c;
        if (i == 0)
            cairo_move_to(cr, rx, ry);
        else
            cairo_line_to(cr, rx, ry);
    }
    cairo_close_path(cr);
}

void pathChevron(cairo_t* cr, double cx, double cy, double s, bool right) {
    // Mirrors the x offsets for the left-pointing form.
    double d = right ? 1 : -1;
    double p[6][2] = {{-0.3, -0.5}, {0.05, -0.5}, {0.4, 0}, {0.05, 0.5}, {-0.3, 0.5}, {0.05, 0}};
    for (int i = 0; i < 6; ++i) {
        double x = cx + d * p[i][0] * s, y = cy + p[i][1] * s;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void pathCurvedArrow(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1) {
    // A ring segment from a0 to a1 (radians, clockwise when a1 > a0) ending in an arrow head.
    double dir = a1 > a0 ? 1 : -1;
    double ro = r + width / 2, ri = r - width / 2;
    double head = width * 0.95;
    // Ends the shaft 0.9 head lengths of arc before a1, where the tip goes. With r = 40 and width
    // = 10 the head is 9.5 and the shaft stops 0.214 radians early. The sweep must be longer than
    // this, or the arc call would run nearly a full turn to reach aEnd.
    double aEnd = a1 - dir * (head * 0.9) / r;
    cairo_new_sub_path(cr);
    if (dir > 0) {
        cairo_arc(cr, cx, cy, ro, a0, aEnd);
    } else {
        cairo_arc_negative(cr, cx, cy, ro, a0, aEnd);
    }
    // Head.
    double hx = std::cos(aEnd), hy = std::sin(aEnd);
    // The base of the head spans r - head to r + head, slightly less than twice the shaft's width.
    cairo_line_to(cr, cx + hx * (r + head), cy + hy * (r + head));
    cairo_line_to(cr, cx + std::cos(a1) * r, cy + std::sin(a1) * r);
    cairo_line_to(cr, cx + hx * (r - head), cy + hy * (r - head));
    cairo_line_to(cr, cx + hx * ri, cy + hy * ri);
    if (dir > 0) {
        // Goes back along the inner edge against the outer direction, so that the two arcs enclose
        // the band.
        cairo_arc_negative(cr, cx, cy, ri, aEnd, a0);
    } else {
        cairo_arc(cr, cx, cy, ri, aEnd, a0);
    }
    cairo_close_path(cr);
}

// Needs a1 > a0, since cairo_arc adds full turns until the end angle is not below the start.
void pathArcBand(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1) {
    double ro = r + width / 2, ri = r - width / 2, h = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, ro, a0, a1);
    // The cap runs from the outer edge round past the end of the band to the inner edge; the one
    // at a0 does the reverse and closes the loop.
    cairo_arc(cr, cx + std::cos(a1) * r, cy + std::sin(a1) * r, h, a1, a1 + M_PI);
    cairo_arc_negative(cr, cx, cy, ri, a1, a0);
    cairo_arc(cr, cx + std::cos(a0) * r, cy + std::sin(a0) * r, h, a0 + M_PI, a0 + 2 * M_PI);
    cairo_close_path(cr);
}

void pathRing(cairo_t* cr, double cx, double cy, double r0, double r1) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Runs against the outer circle, so the middle stays open under the winding rule as well as
    // under even-odd.
    cairo_arc_negative(cr, cx, cy, r0, 2 * M_PI, 0);
    cairo_close_path(cr);
}

void pathGear(cairo_t* cr, double cx, double cy, double s) {
    const int teeth = 8;
    double ro = s * 0.5, ri = s * 0.37;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth; ++i) {
        // Half a tooth's share is 22.5 degrees. The tip takes 12.4 of them to each side and the
        // root 18, so the flanks slope, and 9 degrees of arc at the root remain between
        // neighbours.
        double a = i * 2 * M_PI / teeth, hw = M_PI / teeth * 0.55, hw2 = M_PI / teeth * 0.8;
        double pts[4][2] = {{ri, a - hw2}, {ro, a - hw}, {ro, a + hw}, {ri, a + hw2}};
        for (int k = 0; k < 4; ++k) {
            double x = cx + pts[k][0] * std::cos(pts[k][1]), y = cy + pts[k][0] * std::sin(pts[k][1]);
            if (i == 0 && k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        double next = (i + 1) * 2 * M_PI / teeth - hw2;
        cairo_arc(cr, cx, cy, ri, a + hw2, next);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hub turns the same way as the outline, so it is a hole only under the even-odd rule,
    // which paintIcon sets.
    cairo_arc(cr, cx, cy, s * 0.15, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// The shape ends at 0.03 * s right of cx, which leaves the right half of the icon box free.
void pathSpeaker(cairo_t* cr, double cx, double cy, double s) {
    double x = cx - s * 0.45;
    cairo_move_to(cr, x, cy - s * 0.16);
    cairo_line_to(cr, x + s * 0.2, cy - s * 0.16);
    cairo_line_to(cr, x + s * 0.48, cy - s * 0.42);
    cairo_line_to(cr, x + s * 0.48, cy + s * 0.42);
    cairo_line_to(cr, x + s * 0.2, cy + s * 0.16);
    cairo_line_to(cr, x, cy + s * 0.16);
    cairo_close_path(cr);
}

void pathSlash(cairo_t* cr, double cx, double cy, double s) {
    pathRoundBar(cr, cx - s * 0.45, cy - s * 0.45, cx + s * 0.45, cy + s * 0.45, s * 0.14);
}

// Alternates between r and r * inner, starting with a tip straight up; inner is a fraction of r,
// not a length. Five points give ten corners, 36 degrees apart.
void pathStar(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double rr = (i % 2) ? r * inner : r;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

} // namespace art
