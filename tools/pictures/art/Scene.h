#pragma once
// Stylised low-poly side-on landscapes of the four environments: the course thumbnails and the
// start picture are painted with these.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct ScenePlan {
    std::string env = "desert";
    uint32_t seed = 1;
    double hills = 0.5;    // 0 flat .. 1 steep ground
    bool ramp = false;     // a jump ramp in the foreground
    bool bridge = false;   // a plank bridge over a gap
    bool water = false;    // water in the gap (tropical)
    bool stacks = false;   // stacked crates / containers / barrels
    bool car = true;       // the player's truck on the ground
    double carX = 0.38;    // where the truck stands, as a fraction of the width
    double sunX = 0.78;
};

// Paints the whole scene into the rectangle (0, 0, w, h) of cr.
void paintScene(cairo_t* cr, double w, double h, const ScenePlan& plan);
// Height of the foreground ground line at x, as painted by paintScene (for placing things on it).
double groundY(const ScenePlan& plan, double w, double h, double x);

} // namespace art
