#pragma once
#include <cstdint>

namespace plat::scene {

// Distance fog from minDistance to maxDistance in one colour.
struct Fog {
    bool enabled = false;
    double minDistance = 0;
    double maxDistance = 1000;
    uint32_t color = 0;
};

} // namespace plat::scene
