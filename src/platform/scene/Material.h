#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/WaterMethod.h"

namespace plat::scene {

// How a surface is drawn, as plain values: a texture by name (empty: plain colour) or a
// colour, and the switches a renderer honours.
class Material {
public:
    std::string name;
    std::string textureName;
    uint32_t color = 0xFFFFFF;
    double alpha = 1;
    double ambient = 1;
    double specular = 1;
    uint32_t ambientColor = 0xFFFFFF;
    bool repeat = false;
    bool lit = true;
    bool alphaBlending = false;
    double alphaThreshold = 0;
    bool bothSides = false;
    bool fog = false;
    bool receivesShadows = false;
    std::string environmentMap; // cube texture name; empty: none
    double environmentStrength = 0;
    double gloss = 40; // sharpness of the specular highlight
    std::optional<WaterMethod> water;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace plat::scene
