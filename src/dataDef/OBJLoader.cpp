#include "dataDef/OBJLoader.h"

#include <tiny_obj_loader.h>

#include "dataDef/GeometryLibrary.h"

plat::scene::GeometryPtr OBJLoader::parseData(const std::string& text, std::string* error) {
    if (auto g = GeometryLibrary::getGeom(_id)) return g;
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    config.vertex_color = false;
    if (!reader.ParseFromString(text, "", config)) {
        if (error) *error = "OBJ text of \"" + _id + "\" does not parse: " + reader.Error();
        return nullptr;
    }
    const tinyobj::attrib_t& a = reader.GetAttrib();
    auto g = std::make_shared<plat::scene::Geometry>();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& idx : shape.mesh.indices) {
            if (idx.vertex_index < 0 || static_cast<size_t>(idx.vertex_index) * 3 + 2 >= a.vertices.size()) {
                if (error) *error = "OBJ text of \"" + _id + "\" names a vertex it does not hold";
                return nullptr;
            }
            const size_t v = static_cast<size_t>(idx.vertex_index) * 3;
            g->positions.insert(g->positions.end(), {a.vertices[v], a.vertices[v + 1], a.vertices[v + 2]});
            if (idx.normal_index >= 0 && static_cast<size_t>(idx.normal_index) * 3 + 2 < a.normals.size()) {
                const size_t n = static_cast<size_t>(idx.normal_index) * 3;
                g->normals.insert(g->normals.end(), {a.normals[n], a.normals[n + 1], a.normals[n + 2]});
            } else {
                g->normals.insert(g->normals.end(), {0, 0, 0});
            }
            if (idx.texcoord_index >= 0 && static_cast<size_t>(idx.texcoord_index) * 2 + 1 < a.texcoords.size()) {
                const size_t t = static_cast<size_t>(idx.texcoord_index) * 2;
                g->uvs.insert(g->uvs.end(), {a.texcoords[t], a.texcoords[t + 1]});
            } else {
                g->uvs.insert(g->uvs.end(), {0, 0});
            }
            g->indices.push_back(static_cast<uint32_t>(g->indices.size()));
        }
    }
    if (g->indices.empty()) {
        if (error) *error = "OBJ text of \"" + _id + "\" holds no faces";
        return nullptr;
    }
    GeometryLibrary::setGeom(_id, g);
    return g;
}
