#pragma once
#include <cstdint>

#include "platform/scene/Vec3.h"

namespace plat::scene {

// A light from one direction; a renderer may let it cast shadows.
struct DirectionalLight {
    Vec3 direction{0, -1, 0};
    uint32_t color = 0xFFFFFF;
    double ambient = 0;
    bool castsShadows = false;
    double shadowEpsilon = 1; // scales the depth bias that keeps lit faces from shadowing themselves
};

} // namespace plat::scene
