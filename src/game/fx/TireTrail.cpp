#include "game/fx/TireTrail.h"

#include <cmath>

namespace {
// Texture corners of a segment: (0, 0) and (1, 0) at the older edge, (0, 0.03) and (1, 0.03)
// at the newer one.
constexpr float U0 = 0, U1 = 1, VA = 0, VB = 0.03f;
} // namespace

TireTrail::TireTrail(plat::scene::MaterialPtr material) : Mesh(nullptr, std::move(material)) {
    castsShadows = false;
    // Starts as a 1 x 1 square, whose two triangles are the first to go.
    const auto plane = plat::scene::Geometry::plane(1, 1);
    for (size_t t = 0; t + 2 < plane->indices.size(); t += 3) {
        Triangle tri;
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = plane->indices[t + k];
            tri[k].at = {plane->positions[i * 3], plane->positions[i * 3 + 1], plane->positions[i * 3 + 2]};
            tri[k].u = plane->uvs[i * 2];
            tri[k].v = 1 - plane->uvs[i * 2 + 1];
        }
        _triangles.push_back(tri);
    }
    geometry = std::make_shared<plat::scene::Geometry>();
    rebuild();
}

void TireTrail::onTireUpdate(const Vec3& p, bool active) {
    const Vec3 d = p - _lastPos;
    const double dist = std::sqrt(d.lengthSquared());
    if ((active && dist > EDGE_SPACING) || (!active && _lastOnFloor)) layEdge(p);
    for (auto& tri : _triangles)
        for (auto& c : tri)
            if (c.v < V_LIMIT) c.v += V_STEP;
    _lastOnFloor = active;
    rebuild();
}

void TireTrail::layEdge(const Vec3& p) {
    const double dx = p.x - _lastPos.x, dy = p.y - _lastPos.y;
    // Across the motion in the x-y plane: the half-width turned to atan2(dx, dy).
    _halfWidth.setAngle(std::atan2(dx, dy));
    const Vector2D& w = _halfWidth;
    _lastPos = p;
    Vec3 a, b;
    if (_vertical) {
        a = {p.x - w.x, p.y + w.y, p.z};
        b = {p.x + w.x, p.y - w.y, p.z};
    } else {
        a = {p.x - w.x, p.y, p.z + w.y};
        b = {p.x + w.x, p.y, p.z - w.y};
    }
    if (_lastOnFloor) {
        _triangles.push_back({Corner{_edgeA, U0, VA}, Corner{_edgeB, U1, VA}, Corner{a, U0, VB}});
        _triangles.push_back({Corner{a, U0, VB}, Corner{_edgeB, U1, VA}, Corner{b, U1, VB}});
        if (_triangles.size() > MAX_TRIANGLES) dropOldest();
    }
    _edgeA = a;
    _edgeB = b;
    _updatesSinceEdge = 0;
}

void TireTrail::dropOldest() {
    for (int i = 0; i < 2 && !_triangles.empty(); ++i) _triangles.pop_front();
}

void TireTrail::clear() {
    _lastOnFloor = false;
    while (_triangles.size() > 2) _triangles.pop_front();
    rebuild();
}

void TireTrail::rebuild() {
    auto& g = *geometry;
    g.positions.clear();
    g.normals.clear();
    g.uvs.clear();
    g.indices.clear();
    uint32_t n = 0;
    for (const auto& tri : _triangles) {
        for (const auto& c : tri) {
            g.positions.insert(g.positions.end(), {float(c.at.x), float(c.at.y), float(c.at.z)});
            g.normals.insert(g.normals.end(), {0.0f, 0.0f, -1.0f});
            // The picture's newest end is its top row, where v = 1 in the geometry.
            g.uvs.insert(g.uvs.end(), {c.u, 1 - c.v});
            g.indices.push_back(n++);
        }
    }
}
