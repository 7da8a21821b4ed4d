/*
 * Sweeps rings of points into meshes, with loft doing the joining for every builder. box and archZ
 * hand an outline to prism, cylinderZ turns and moves a bar made by lathe, and prism and lathe
 * make the rings. The winding is settled by the orientOutward call that ends loft. No state is
 * kept between calls.
 */
#include "Solids.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

ModelMesh Solids::box(const glm::dvec3& lo, const glm::dvec3& hi) {
    return prism({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}, lo.z, hi.z);
}

ModelMesh Solids::prism(const std::vector<glm::dvec2>& profile, double z0, double z1) {
    std::vector<glm::dvec3> a, b;
    for (const auto& p : profile) {
        a.emplace_back(p.x, p.y, z0);
        b.emplace_back(p.x, p.y, z1);
    }
    return loft({a, b});
}

ModelMesh Solids::loft(const std::vector<std::vector<glm::dvec3>>& rings, bool caps, const GridUv& uv) {
    ModelMesh m;
    // Fewer than two rings enclose nothing and give an empty mesh. The first ring then sets n for
    // all of them, so later rings must have at least as many points.
    if (rings.size() < 2) return m;
    const int n = static_cast<int>(rings[0].size());
    auto at = [&](int k, int i) { return uv ? uv(k, i, n) : glm::dvec2(0.0); };
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const auto& r0 = rings[k];
        const auto& r1 = rings[k + 1];
        int kk = static_cast<int>(k);
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            // The u of the closing quad runs up to n, not back to 0, so the seam keeps its texture.
            glm::dvec2 ua = at(kk, i), ub = at(kk, i + 1), uc = at(kk + 1, i + 1), ud = at(kk + 1, i);
            m.addTriangle(r0[i], r0[j], r1[j], ua, ub, uc);
            m.addTriangle(r0[i], r1[j], r1[i], ua, uc, ud);
        }
    }
    if (caps) {
        // Both end rings run the same way round, so one is reversed to make the two caps face
        // opposite ways.
        std::vector<glm::dvec3> first(rings.front().rbegin(), rings.front().rend());
        ModelMesh c0;
        c0.addPolygon(first);
        ModelMesh c1;
        c1.addPolygon(rings.back());
        if (uv) {
            // Caps take the texture coordinate of the ring's first point; callers that care map them.
            c0.mapUv([&](const glm::dvec3&, const glm::dvec3&) { return at(0, 0); });
            c1.mapUv([&](const glm::dvec3&, const glm::dvec3&) { return at(static_cast<int>(rings.size()) - 1, 0); });
        }
        m.append(c0);
        m.append(c1);
    }
    return m.orientOutward();
}

ModelMesh Solids::lathe(const std::vector<glm::dvec2>& profile, int segments, double phaseDegrees,
                        const GridUv& uv) {
    std::vector<std::vector<glm::dvec3>> rings;
    for (const auto& p : profile) {
        std::vector<glm::dvec3> ring;
        for (int i = 0; i < segments; ++i) {
            double a = glm::radians(phaseDegrees) + 2.0 * kPi * i / segments;
            ring.emplace_back(p.x * std::cos(a), p.y, -p.x * std::sin(a));
        }
        rings.push_back(ring);
    }
    // A profile that ends where it began, such as a torus section, closes itself and gets no caps.
    // It needs at least one point, since front and back are read unchecked.
    bool closedLoop = glm::length(profile.front() - profile.back()) < 1e-9;
    return loft(rings, !closedLoop, uv);
}

// With 12 segments the phase is 15 degrees, so corners fall at 15, 45 and on to 255 and 285, and
// an edge spans 270.
ModelMesh Solids::cylinderZ(double x, double y, double radius, double z0, double z1, int segments) {
    // Half a segment of phase gives the bar a flat face underneath, so it rests level.
    ModelMesh m = lathe({{radius, z0}, {radius, z1}}, segments, 180.0 / segments);
    m.rotate(90.0, {1, 0, 0});  // the lathe's y axis becomes z
    m.translate({x, y, 0.0});
    return m;
}

ModelMesh Solids::archZ(double cx, double cy, double innerRadius, double outerRadius, double fromDegrees,
                        double toDegrees, int segments, double z0, double z1) {
    std::vector<glm::dvec2> profile;
    for (int i = 0; i <= segments; ++i) {
        double a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * i / segments);
        profile.emplace_back(cx + outerRadius * std::cos(a), cy + outerRadius * std::sin(a));
    }
    // The inner edge runs backwards so that the outline is one loop whose straight ends come from
    // the joins: 8 segments give 18 points.
    for (int i = segments; i >= 0; --i) {
        double a = glm::radians(fromDegrees + (toDegrees - fromDegrees) * i / segments);
        profile.emplace_back(cx + innerRadius * std::cos(a), cy + innerRadius * std::sin(a));
    }
    return prism(profile, z0, z1);
}
