#pragma once
// Side views of the player's two bodies in each paint, for the unlock pictures and scenes.
#include <cairo.h>

#include <string>

namespace art {

// Draws the truck standing with its wheels on the line y = groundY, centred on cx, length ~ 200 * scale.
// body: "brovik" or "classic"; paint: one of the paint ids. tilt in radians (nose up when negative).
void paintCar(cairo_t* cr, double cx, double groundY, double scale, const std::string& body,
              const std::string& paint, double tilt = 0, bool shadow = true);
// Fills the current clip with the paint's pattern, in a box of the given size (used for the chassis
// textures and the side views alike).
void paintPattern(cairo_t* cr, double x, double y, double w, double h, const std::string& paint);

} // namespace art
