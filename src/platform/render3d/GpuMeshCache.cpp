#include "platform/render3d/GpuMeshCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace plat::render3d {

namespace {
// One corner as it goes to the GPU: position, normal, uv.
struct Corner {
    std::array<float, 8> f;
    bool operator==(const Corner& o) const { return std::memcmp(f.data(), o.f.data(), sizeof(f)) == 0; }
};
struct CornerHash {
    size_t operator()(const Corner& c) const {
        uint64_t h = 1469598103934665603ull; // FNV-1a over the bytes
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.f.data());
        for (size_t i = 0; i < sizeof(c.f); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
} // namespace

GpuMeshCache::~GpuMeshCache() { clear(); }

uint64_t GpuMeshCache::contentHash(const scene::Geometry& g) {
    // FNV-1a over the raw arrays.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(g.positions.data(), g.positions.size() * sizeof(float));
    mix(g.normals.data(), g.normals.size() * sizeof(float));
    mix(g.uvs.data(), g.uvs.size() * sizeof(float));
    mix(g.indices.data(), g.indices.size() * sizeof(uint32_t));
    return h;
}

void GpuMeshCache::release(Entry& e) {
    if (SDL_GL_GetCurrentContext()) {
        if (e.buffers.vbo) glDeleteBuffers(1, &e.buffers.vbo);
        if (e.buffers.ibo) glDeleteBuffers(1, &e.buffers.ibo);
        if (e.buffers.vao) glDeleteVertexArrays(1, &e.buffers.vao);
    }
    e.buffers = {};
}

std::vector<uint32_t> GpuMeshCache::chunk(const scene::Geometry& g, size_t indexCount, std::vector<Chunk>& chunks) {
    chunks.clear();
    const size_t triangles = indexCount / 3;
    auto corner = [&g](uint32_t i) { return glm::vec3(g.positions[i * 3], g.positions[i * 3 + 1], g.positions[i * 3 + 2]); };
    std::vector<uint32_t> out(g.indices.begin(), g.indices.begin() + static_cast<std::ptrdiff_t>(indexCount));
    Chunk whole{0, static_cast<GLsizei>(indexCount), 0, 0, corner(out[0]), corner(out[0])};
    for (uint32_t i : out) {
        whole.boundsMin = glm::min(whole.boundsMin, corner(i));
        whole.boundsMax = glm::max(whole.boundsMax, corner(i));
    }
    // Only a mesh wider than a cell is cut: a small one (a wheel) stays one draw wherever its
    // origin lies. A wide one is cut however few its triangles: a long row of houses in one
    // mesh would otherwise be sorted by the row's middle and drawn last, after all that stands
    // behind them had been shaded. Cells count from the mesh's own corner.
    const glm::vec3 size = whole.boundsMax - whole.boundsMin;
    if (std::max(size.x, size.z) > kChunkCell) {
        struct Tri {
            int64_t cell;
            size_t index;
        };
        std::vector<Tri> tris(triangles);
        for (size_t t = 0; t < triangles; ++t) {
            const glm::vec3 c = (corner(g.indices[t * 3]) + corner(g.indices[t * 3 + 1]) + corner(g.indices[t * 3 + 2])) / 3.0f -
                                whole.boundsMin;
            const int64_t cx = static_cast<int64_t>(std::floor(c.x / kChunkCell));
            const int64_t cz = static_cast<int64_t>(std::floor(c.z / kChunkCell));
            tris[t] = {cx * 4096 + cz, t};
        }
        std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.cell < b.cell; });
        for (size_t t = 0; t < triangles; ++t)
            for (int k = 0; k < 3; ++k) out[t * 3 + k] = g.indices[tris[t].index * 3 + k];
        for (size_t t = 0; t < triangles; ++t) {
            if (t == 0 || tris[t].cell != tris[t - 1].cell) chunks.push_back({static_cast<GLsizei>(t * 3), 0, 0, 0, corner(out[t * 3]), corner(out[t * 3])});
            Chunk& c = chunks.back();
            c.count += 3;
            for (int k = 0; k < 3; ++k) {
                c.boundsMin = glm::min(c.boundsMin, corner(out[t * 3 + k]));
                c.boundsMax = glm::max(c.boundsMax, corner(out[t * 3 + k]));
            }
        }
        return out;
    }
    chunks.push_back(whole);
    return out;
}

void GpuMeshCache::upload(Entry& e, const scene::Geometry& g) {
    e.positions = g.positions.size();
    e.normals = g.normals.size();
    e.uvs = g.uvs.size();
    e.indices = g.indices.size();
    const size_t n = g.vertexCount();
    const size_t indexCount = g.indices.size() / 3 * 3;
    e.valid = n > 0 && indexCount > 0;
    for (size_t i = 0; i < indexCount && e.valid; ++i) e.valid = g.indices[i] < n;
    if (!e.valid) return;

    // Triangles ordered by the cell of their centre, one chunk per cell.
    Buffers& b = e.buffers;
    std::vector<uint32_t> order = chunk(g, indexCount, b.chunks);
    // Each chunk gets its own run of vertices, and within it corners that agree in place,
    // normal and uv are one vertex. A software driver shades every vertex between a draw's
    // lowest and highest index: unwelded corners (three per triangle, as models load) and a
    // chunk reaching across the whole buffer would each multiply that work.
    const bool hasNormals = g.normals.size() >= n * 3;
    std::vector<float> v;
    v.reserve(indexCount * 8);
    std::unordered_map<Corner, uint32_t, CornerHash> welded;
    glm::vec3 lo(g.positions[0], g.positions[1], g.positions[2]), hi = lo;
    for (Chunk& c : b.chunks) {
        welded.clear();
        const uint32_t base = static_cast<uint32_t>(v.size() / 8);
        for (GLsizei k = c.first; k < c.first + c.count; ++k) {
            const size_t i = order[static_cast<size_t>(k)];
            Corner corner{};
            std::memcpy(&corner.f[0], &g.positions[i * 3], 3 * sizeof(float));
            if (hasNormals) std::memcpy(&corner.f[3], &g.normals[i * 3], 3 * sizeof(float));
            if (g.uvs.size() >= (i + 1) * 2) std::memcpy(&corner.f[6], &g.uvs[i * 2], 2 * sizeof(float));
            auto [at, added] = welded.try_emplace(corner, static_cast<uint32_t>(v.size() / 8));
            if (added) {
                v.insert(v.end(), corner.f.begin(), corner.f.end());
                const glm::vec3 p(corner.f[0], corner.f[1], corner.f[2]);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            order[static_cast<size_t>(k)] = at->second;
        }
        c.lowest = base;
        c.highest = static_cast<GLuint>(v.size() / 8 - 1);
    }
    if (!b.vao) glGenVertexArrays(1, &b.vao);
    if (!b.vbo) glGenBuffers(1, &b.vbo);
    if (!b.ibo) glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), order.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    static uint64_t uploads = 0;
    b.serial = ++uploads;
    b.indexCount = static_cast<GLsizei>(indexCount);
    b.hasNormals = hasNormals;
    b.boundsMin = lo;
    b.boundsMax = hi;
}

const GpuMeshCache::Buffers* GpuMeshCache::buffers(const std::shared_ptr<scene::Geometry>& geometry) {
    if (!geometry) return nullptr;
    const scene::Geometry& g = *geometry;
    auto it = entries_.find(&g);
    if (it != entries_.end() && it->second.geometry.lock() != geometry) {
        // A new geometry at the address of one that has gone.
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    const bool watched = g.vertexCount() <= kWatchedVertices;
    if (it == entries_.end()) {
        Entry e;
        e.geometry = geometry;
        if (watched) e.hash = contentHash(g);
        upload(e, g);
        it = entries_.emplace(&g, e).first;
    } else {
        Entry& e = it->second;
        bool changed = e.positions != g.positions.size() || e.normals != g.normals.size() || e.uvs != g.uvs.size() ||
                       e.indices != g.indices.size();
        if (watched) {
            uint64_t h = contentHash(g);
            changed = changed || h != e.hash;
            e.hash = h;
        }
        if (changed) upload(e, g);
    }
    return it->second.valid ? &it->second.buffers : nullptr;
}

void GpuMeshCache::invalidate(const scene::Geometry& geometry) {
    auto it = entries_.find(&geometry);
    if (it == entries_.end()) return;
    release(it->second);
    entries_.erase(it);
}

void GpuMeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.geometry.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::clear() {
    for (auto& [k, e] : entries_) release(e);
    entries_.clear();
}

} // namespace plat::render3d
