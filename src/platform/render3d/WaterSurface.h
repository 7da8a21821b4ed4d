#pragma once
#include <string>

namespace plat::render3d {

// How a material marked as water is drawn: its texture ruffled by a normal map sampled twice at
// scrolling offsets, a reflection of the material's environment map that grows towards grazing
// angles, and the sun's glint.
struct WaterSurface {
    std::string normalMap;           // picture name; empty: gentle waves made in the shader
    float offsets[2][2] = {{0, 0}, {0, 0}}; // per normal-map layer, in texture repeats
    float reflectance = 0.3f;        // share of the reflection when looking straight down
    float repeatSize = 200;          // world units per normal-map repeat
};

} // namespace plat::render3d
