#pragma once
#include <cstdint>

#include "platform/scene/Vec3.h"

namespace plat::scene {

// A light at a point that shines in every direction, without falloff.
struct PointLight {
    Vec3 position;
    uint32_t color = 0xFFFFFF;
    double ambient = 0;
};

} // namespace plat::scene
