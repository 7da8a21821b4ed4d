#pragma once
#include "platform/scene/Geometry.h"
#include "platform/scene/Material.h"
#include "platform/scene/Node.h"

namespace plat::scene {

// A node drawn with a geometry and a material, both possibly shared with other meshes.
class Mesh : public Node {
public:
    Mesh(GeometryPtr geometry = nullptr, MaterialPtr material = nullptr);

    GeometryPtr geometry;
    MaterialPtr material;
    // A plainer stand-in for the shadow it casts, where the full geometry's detail would be
    // lost in the shadow map anyway; null: the geometry itself.
    GeometryPtr shadowGeometry;

    // A new mesh sharing geometry, material and shadow stand-in, with the same transform, name and
    // visibility; children are not copied.
    std::shared_ptr<Mesh> clone() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace plat::scene
