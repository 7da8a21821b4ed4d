#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Geometry.h"

namespace plat::render3d {

// Vertex buffers of geometries: meshes sharing one geometry share one buffer. A geometry is sent
// again when its sizes change; small ones (trails, sprites) also when their contents change, as
// the game edits those in place. Large geometries edited in place need invalidate().
class GpuMeshCache {
public:
    // A run of the index buffer whose triangles lie close together, with its bounds: a large
    // geometry (a whole course's ground) is drawn and culled a piece at a time.
    struct Chunk {
        GLsizei first = 0, count = 0; // in indices
        GLuint lowest = 0, highest = 0; // the vertices its indices reach
        glm::vec3 boundsMin{0}, boundsMax{0};
    };
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        bool hasNormals = false;
        glm::vec3 boundsMin{0}, boundsMax{0};
        std::vector<Chunk> chunks; // at least one; together they hold every triangle
        uint64_t serial = 0; // new for every upload: what was drawn from it before may have changed
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The buffers of the geometry; null when it has nothing to draw or an index points past its
    // vertices (such a geometry is refused whole rather than read out of bounds).
    const Buffers* buffers(const std::shared_ptr<scene::Geometry>& geometry);
    void invalidate(const scene::Geometry& geometry);

    // Deletes the buffers of geometries that have gone; clear() deletes all. The GL names are
    // only forgotten when no context is current.
    void prune();
    void clear();
    size_t size() const { return entries_.size(); }

    // Geometries at most this many vertices are checked for edits every frame.
    static constexpr size_t kWatchedVertices = 512;
    // Geometries wider than this (along x or z) are cut into chunks of cells this wide.
    static constexpr float kChunkCell = 300;

private:
    struct Entry {
        std::weak_ptr<scene::Geometry> geometry;
        Buffers buffers;
        bool valid = false;
        size_t positions = 0, normals = 0, uvs = 0, indices = 0;
        uint64_t hash = 0;
    };
    static uint64_t contentHash(const scene::Geometry& g);
    static void upload(Entry& e, const scene::Geometry& g);
    // The index buffer in drawing order, and its chunks.
    static std::vector<uint32_t> chunk(const scene::Geometry& g, size_t indexCount, std::vector<Chunk>& chunks);
    static void release(Entry& e);
    std::map<const scene::Geometry*, Entry> entries_;
};

} // namespace plat::render3d
