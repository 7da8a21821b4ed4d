#pragma once
// The game's logo: the "3D" badge, the title and its speed swoosh, 560 x 220 at scale 1.
#include <cairo.h>

namespace art {

void paintLogo(cairo_t* cr, double x, double y, double scale);

} // namespace art
