/*
 * Builds vertex and index arrays for cylinders and spheres, and copies, shifts or joins existing
 * geometry. Cylinder and sphere add their vertices through addVertex, so positions, normals and
 * uvs stay in step, and then list triangles by index. Translated and merged work on a copy and
 * leave their inputs unchanged.
 */
#include "game/level/objects/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using plat::scene::Geometry;
using plat::scene::GeometryPtr;

namespace {

// Returns the index of the new vertex, read before the arrays grow.
uint32_t addVertex(Geometry& g, float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    const auto i = static_cast<uint32_t>(g.vertexCount());
    g.positions.insert(g.positions.end(), {x, y, z});
    g.normals.insert(g.normals.end(), {nx, ny, nz});
    g.uvs.insert(g.uvs.end(), {u, v});
    return i;
}

// A fan of triangles around a centre vertex. The rim gets its own vertices because its normals
// point along z, while those of the cylinder wall point outwards from the axis.
void addCap(Geometry& g, float r, float z, float nz, int segments) {
    const uint32_t centre = addVertex(g, 0, 0, z, 0, 0, nz, 0.5f, 0.5f);
    const uint32_t first = static_cast<uint32_t>(g.vertexCount());
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        // The unit circle is mapped into the 0 to 1 texture square: angle 0 lands on (1, 0.5).
        addVertex(g, r * c, r * s, z, 0, 0, nz, 0.5f + 0.5f * c, 0.5f + 0.5f * s);
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
        // The order is swapped for the cap facing -z, so that both caps are wound to face
        // outwards.
        if (nz < 0)
            g.indices.insert(g.indices.end(), {centre, b, a});
        else
            g.indices.insert(g.indices.end(), {centre, a, b});
    }
}

} // namespace

// With 16 segments and only the front cap this makes 34 + 18 = 52 vertices and 32 + 16 = 48
// triangles.
GeometryPtr PrimitiveGeometry::cylinder(double radius, double length, int segments, bool frontCap, bool backCap) {
    auto g = std::make_shared<Geometry>();
    segments = std::max(segments, 3);
    const float r = static_cast<float>(radius), h = static_cast<float>(length / 2);
    const uint32_t first = static_cast<uint32_t>(g->vertexCount());
    // One column more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * std::numbers::pi * i / segments;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        addVertex(*g, r * c, r * s, -h, c, s, 0, u, 0);
        addVertex(*g, r * c, r * s, h, c, s, 0, u, 1);
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds a front and a back vertex, so column 3 starts at 6 and its triangles
        // are 6, 8, 7 and 7, 8, 9.
        const uint32_t a = first + static_cast<uint32_t>(2 * i);
        g->indices.insert(g->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    if (frontCap) addCap(*g, r, -h, -1, segments);
    if (backCap) addCap(*g, r, h, 1, segments);
    return g;
}

GeometryPtr PrimitiveGeometry::translated(const Geometry& g, const plat::scene::Vec3& offset) {
    auto out = std::make_shared<Geometry>(g);
    // Moving a shape leaves its normals and uvs as they are, so only positions change.
    for (size_t i = 0; i + 2 < out->positions.size(); i += 3) {
        out->positions[i] += static_cast<float>(offset.x);
        out->positions[i + 1] += static_cast<float>(offset.y);
        out->positions[i + 2] += static_cast<float>(offset.z);
    }
    return out;
}

GeometryPtr PrimitiveGeometry::merged(const Geometry& a, const Geometry& b) {
    auto out = std::make_shared<Geometry>(a);
    // The indices of b count from its own first vertex; if a has 24 vertices, index 0 of b becomes
    // 24.
    const auto base = static_cast<uint32_t>(a.vertexCount());
    out->positions.insert(out->positions.end(), b.positions.begin(), b.positions.end());
    out->normals.insert(out->normals.end(), b.normals.begin(), b.normals.end());
    out->uvs.insert(out->uvs.end(), b.uvs.begin(), b.uvs.end());
    for (uint32_t i : b.indices) out->indices.push_back(base + i);
    return out;
}

GeometryPtr PrimitiveGeometry::sphere(double radius, int segmentsW, int segmentsH) {
    auto g = std::make_shared<Geometry>();
    // Fewer than 3 columns or 2 rows would enclose no volume, so smaller requests are raised.
    segmentsW = std::max(segmentsW, 3);
    segmentsH = std::max(segmentsH, 2);
    const float r = static_cast<float>(radius);
    // Rows from the top pole (+y) to the bottom one, each closed by a repeated first column.
    for (int j = 0; j <= segmentsH; ++j) {
        // Row 0 has phi 0 and a normal of +y; the last row has phi pi and -y.
        const double phi = std::numbers::pi * j / segmentsH;
        for (int i = 0; i <= segmentsW; ++i) {
            const double theta = 2 * std::numbers::pi * i / segmentsW;
            const float nx = static_cast<float>(std::sin(phi) * std::cos(theta)), ny = static_cast<float>(std::cos(phi)),
                        nz = static_cast<float>(std::sin(phi) * std::sin(theta));
            addVertex(*g, r * nx, r * ny, r * nz, nx, ny, nz, static_cast<float>(i) / static_cast<float>(segmentsW),
                      static_cast<float>(j) / static_cast<float>(segmentsH));
        }
    }
    // A row holds segmentsW + 1 vertices: with 8 segments, row 2 and column 3 give 2 * 9 + 3 = 21.
    const auto at = [segmentsW](int j, int i) { return static_cast<uint32_t>(j * (segmentsW + 1) + i); };
    for (int j = 0; j < segmentsH; ++j) {
        for (int i = 0; i < segmentsW; ++i) {
            // Wound outwards; the triangle that would collapse onto a pole is left out.
            if (j > 0) g->indices.insert(g->indices.end(), {at(j, i), at(j, i + 1), at(j + 1, i)});
            // Both pole rows give one triangle per column and the others two, so 8 by 4 segments
            // make 48.
            if (j < segmentsH - 1) g->indices.insert(g->indices.end(), {at(j, i + 1), at(j + 1, i + 1), at(j + 1, i)});
        }
    }
    return g;
}
