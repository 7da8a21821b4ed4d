/*
 * Builds boxes and flat rectangles as triangle lists in new Geometry objects. The box and the
 * single rectangle are put together from addQuad() calls, while the segmented rectangle fills a
 * grid of vertices and then indexes it. All of them wind their triangles the same way relative to
 * the normal, so one culling rule fits them all.
 */
#include "platform/scene/Geometry.h"

namespace plat::scene {

namespace {
void addQuad(Geometry& g, const float (&c)[4][3], const float (&n)[3]) {
    // Read before the corners are appended, so the indices point at this quad: the second quad of
    // a box has base 4 and adds 4, 5, 6 and 4, 6, 7.
    const uint32_t base = static_cast<uint32_t>(g.vertexCount());
    // Corners come top-left, top-right, bottom-right, bottom-left; v = 0 is a picture's bottom
    // row, as in the OBJ models, so a picture on a box side stands upright.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        g.positions.insert(g.positions.end(), {c[i][0], c[i][1], c[i][2]});
        g.normals.insert(g.normals.end(), {n[0], n[1], n[2]});
        g.uvs.insert(g.uvs.end(), {uv[i][0], uv[i][1]});
    }
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
} // namespace

// Faces share no vertices, since each corner needs a different normal per face: 24 vertices and 12
// triangles.
std::shared_ptr<Geometry> Geometry::box(float w, float h, float d) {
    auto g = std::make_shared<Geometry>();
    const float x = w / 2, y = h / 2, z = d / 2;
    addQuad(*g, {{-x, y, -z}, {x, y, -z}, {x, -y, -z}, {-x, -y, -z}}, {0, 0, -1});
    addQuad(*g, {{x, y, z}, {-x, y, z}, {-x, -y, z}, {x, -y, z}}, {0, 0, 1});
    addQuad(*g, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}, {0, 1, 0});
    addQuad(*g, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {0, -1, 0});
    addQuad(*g, {{-x, y, z}, {-x, y, -z}, {-x, -y, -z}, {-x, -y, z}}, {-1, 0, 0});
    addQuad(*g, {{x, y, -z}, {x, y, z}, {x, -y, z}, {x, -y, -z}}, {1, 0, 0});
    return g;
}

std::shared_ptr<Geometry> Geometry::plane(float w, float h) {
    auto g = std::make_shared<Geometry>();
    const float x = w / 2, y = h / 2;
    addQuad(*g, {{-x, y, 0}, {x, y, 0}, {x, -y, 0}, {-x, -y, 0}}, {0, 0, -1});
    return g;
}

std::shared_ptr<Geometry> Geometry::plane(float w, float h, int segmentsW, int segmentsH) {
    // At least one segment each way; zero would divide by zero below.
    if (segmentsW < 1) segmentsW = 1;
    if (segmentsH < 1) segmentsH = 1;
    auto g = std::make_shared<Geometry>();
    const int cols = segmentsW + 1, rows = segmentsH + 1;
    for (int j = 0; j < rows; ++j) {
        const float v = static_cast<float>(j) / segmentsH;
        for (int i = 0; i < cols; ++i) {
            const float u = static_cast<float>(i) / segmentsW;
            g->positions.insert(g->positions.end(), {(u - 0.5f) * w, (v - 0.5f) * h, 0});
            g->normals.insert(g->normals.end(), {0, 0, -1});
            g->uvs.insert(g->uvs.end(), {u, v});
        }
    }
    // Wound like the single quad: clockwise seen from -z, as the other primitives.
    for (int j = 0; j < segmentsH; ++j)
        for (int i = 0; i < segmentsW; ++i) {
            // Rows run from the bottom up, cols vertices each. With 2 x 1 segments cols is 3, so
            // the second quad has bl 1, br 2, tl 4, tr 5.
            const uint32_t bl = static_cast<uint32_t>(j * cols + i), br = bl + 1, tl = bl + cols, tr = tl + 1;
            g->indices.insert(g->indices.end(), {tl, tr, br, tl, br, bl});
        }
    return g;
}

} // namespace plat::scene
