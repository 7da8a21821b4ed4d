/*
 * Copies a mesh field by field, so a field added to Mesh or Node reaches a clone only through its
 * own line in clone().
 */
#include "platform/scene/Mesh.h"

namespace plat::scene {

Mesh::Mesh(GeometryPtr g, MaterialPtr m) : geometry(std::move(g)), material(std::move(m)) {}

std::shared_ptr<Mesh> Mesh::clone() const {
    auto m = std::make_shared<Mesh>(geometry, material);
    m->name = name;
    m->position = position;
    m->rotation = rotation;
    m->scale = scale;
    m->visible = visible;
    m->castsShadows = castsShadows;
    m->shadowGeometry = shadowGeometry;
    return m;
}

} // namespace plat::scene
