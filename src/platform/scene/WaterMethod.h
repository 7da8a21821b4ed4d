#pragma once
#include <string>

namespace plat::scene {

// A material drawn as water: its texture ruffled by a normal map sampled twice at offsets that
// the owner scrolls, a reflection of the material's environment map that grows towards grazing
// angles (Fresnel), and the sun's glint by the material's specular and gloss.
struct WaterMethod {
    std::string normalMap;                  // picture name; empty: gentle waves made by the renderer
    double offsets[2][2] = {{0, 0}, {0, 0}}; // per normal-map layer, in texture repeats
    float reflectance = 0.3f;               // share of the reflection when looking straight down
    float repeatSize = 200;                 // world units per normal-map repeat
};

} // namespace plat::scene
