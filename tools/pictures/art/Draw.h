#pragma once
// Shared drawing helpers: fonts, outlined text, rounded shapes, the button look and icons.
#include "Canvas.h"

#include <cairo.h>

#include <string>

namespace art {

enum class Face { Bold, Regular, Cjk };

// The near-black of every outline and panel edge.
inline const Rgba kEdge{0.07, 0.09, 0.13, 1};

// Selects one of the bundled Debian fonts at the given pixel size, with fixed
// rendering options so the output does not depend on the desktop's settings.
void setFont(cairo_t* cr, Face face, double size);
// Ink extents of a text at the current font.
void inkBox(cairo_t* cr, const std::string& text, double* x, double* y, double* w, double* h);
// Draws text whose ink box is centred on (cx, cy), with an outline under the fill.
void outlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, Face face,
                  const Rgba& fill, const Rgba& outline, double outlineWidth);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgba& a, const Rgba& b);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, const Rgba& a, const Rgba& b);

// The popups' panel of w x h: a drop shadow, the dark edge with corners of radius r, and the
// blue body inside it.
void panelFrame(cairo_t* cr, double w, double h, double r);

// The house button: dark outline, a vertical gradient of `base`, a gloss on the upper half and a soft
// drop shadow. Round when `radius` >= min(w, h) / 2.
void buttonBase(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgba& base);

// Fills the current path white over a dark outline of the given width; the path is consumed.
void paintIcon(cairo_t* cr, double outline, const Rgba& fill = {1, 1, 1, 1},
               const Rgba& edge = {0.08, 0.1, 0.14, 1});

// Icon paths centred on (cx, cy), about s pixels across. Each appends to the current path.
void pathPlay(cairo_t* cr, double cx, double cy, double s);
void pathPause(cairo_t* cr, double cx, double cy, double s);
void pathCross(cairo_t* cr, double cx, double cy, double s);
void pathArrow(cairo_t* cr, double cx, double cy, double s, double angle); // angle 0 points right
void pathChevron(cairo_t* cr, double cx, double cy, double s, bool right);
void pathCurvedArrow(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1);
// A band along a circle from a0 to a1 (radians), with round ends.
void pathArcBand(cairo_t* cr, double cx, double cy, double r, double width, double a0, double a1);
void pathRing(cairo_t* cr, double cx, double cy, double r0, double r1);
void pathGear(cairo_t* cr, double cx, double cy, double s);
void pathSpeaker(cairo_t* cr, double cx, double cy, double s);
void pathSlash(cairo_t* cr, double cx, double cy, double s);
void pathGlyph(cairo_t* cr, const std::string& text, double cx, double cy, double size, Face face);
void pathStar(cairo_t* cr, double cx, double cy, double r, double inner, int points);
void pathRoundBar(cairo_t* cr, double x0, double y0, double x1, double y1, double width);

} // namespace art
