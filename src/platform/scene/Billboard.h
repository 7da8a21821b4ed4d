#pragma once
#include "platform/scene/Geometry.h"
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
    // A unit square of its own (corners at +-0.5 in x and y) whose texture coordinates the
    // owner may change, such as a frame of a picture strip; null: the whole picture.
    GeometryPtr quad;
};

} // namespace plat::scene
