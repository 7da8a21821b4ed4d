#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::scene {

// Triangle geometry shared by any number of meshes: positions, normals and texture
// coordinates per vertex (3, 3 and 2 floats), and triangles as index triples.
class Geometry {
public:
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uvs;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size() / 3; }
    size_t triangleCount() const { return indices.size() / 3; }
    // An axis-aligned box of full extents w, h, d around the origin.
    static std::shared_ptr<Geometry> box(float w, float h, float d);
    // A flat rectangle w by h in the x-y plane, facing -z.
    static std::shared_ptr<Geometry> plane(float w, float h);
    // The same rectangle cut into segmentsW x segmentsH quads (u along w, v along h).
    static std::shared_ptr<Geometry> plane(float w, float h, int segmentsW, int segmentsH);
};

using GeometryPtr = std::shared_ptr<Geometry>;

} // namespace plat::scene
