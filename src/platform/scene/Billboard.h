#pragma once
#include "platform/scene/Material.h"
#include "platform/scene/Node.h"

namespace plat::scene {

// A rectangle that always faces the camera, width by height scene units.
class Billboard : public Node {
public:
    Billboard(MaterialPtr material, double width, double height) : material(std::move(material)), width(width), height(height) {}

    MaterialPtr material;
    double width;
    double height;
};

} // namespace plat::scene
