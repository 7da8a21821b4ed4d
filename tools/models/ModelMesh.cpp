/*
 * Builds a list of separate triangles, reshapes and textures it, and writes it out as OBJ text.
 * Corner order carries the facing: normals are not stored but worked out from the winding when
 * mapUv and toObj need them, so code that mirrors a mesh must also swap two corners. Texture
 * coordinates stay with their corners through transform and deform, so a part mapped first and
 * bent afterwards keeps its undeformed layout.
 */
#include "ModelMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
// Compared with the length of an edge cross product, which is twice the triangle's area.
constexpr double kTinyArea = 1e-7;

glm::dvec3 faceNormal(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c) {
    glm::dvec3 n = glm::cross(b - a, c - a);
    double len = glm::length(n);
    // A triangle without area gets a zero normal instead of a division by zero.
    return len > 0.0 ? n / len : glm::dvec3(0.0);
}

// Newell's method: robust for slightly non-planar or concave polygons.
glm::dvec3 polygonNormal(const std::vector<glm::dvec3>& pts) {
    glm::dvec3 n(0.0);
    for (size_t i = 0; i < pts.size(); ++i) {
        const glm::dvec3& a = pts[i];
        const glm::dvec3& b = pts[(i + 1) % pts.size()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    double len = glm::length(n);
    return len > 0.0 ? n / len : glm::dvec3(0.0);
}

// Twice the signed area of o, a, b: positive when they turn counter-clockwise, zero when they lie
// on a line.
double cross2(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a counter-clockwise triangle. Points on an edge or corner count as outside, so they do
// not block an ear.
bool insideTriangle(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& c) {
    return cross2(a, b, p) > 1e-12 && cross2(b, c, p) > 1e-12 && cross2(c, a, p) > 1e-12;
}

// Zero stays "0.0000", never "-0.0000", so the text does not depend on rounding noise.
std::string fmt(double v) {
    if (std::fabs(v) < 0.00005) v = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}
} // namespace

void ModelMesh::addTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                            const glm::dvec2& ua, const glm::dvec2& ub, const glm::dvec2& uc) {
    if (glm::length(glm::cross(b - a, c - a)) < kTinyArea) return;
    tris_.push_back({{a, b, c}, {ua, ub, uc}});
}

void ModelMesh::addPolygon(const std::vector<glm::dvec3>& points) {
    if (points.size() < 3) return;
    glm::dvec3 n = polygonNormal(points);
    if (glm::length(n) == 0.0) return;
    // Project onto a plane whose 2D orientation matches the polygon's normal.
    glm::dvec3 ref = std::fabs(n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    // The reference axis must not be nearly parallel to n, or this cross product would shrink
    // towards zero and could not be normalized.
    glm::dvec3 ax = glm::normalize(glm::cross(ref, n));
    // With ax, ay and n right-handed, the polygon runs counter-clockwise in 2D whichever way it
    // faces, which the ear tests below rely on.
    glm::dvec3 ay = glm::cross(n, ax);
    std::vector<glm::dvec2> p2;
    for (const auto& p : points) p2.emplace_back(glm::dot(p, ax), glm::dot(p, ay));

    std::vector<size_t> idx(points.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Ear clipping; the polygons here are small, so the quadratic walk is fine.
    size_t guard = 0;
    while (idx.size() > 3 && guard < 10000) {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            // A reflex or straight corner cannot be an ear.
            if (cross2(p2[ia], p2[ib], p2[ic]) <= 1e-12) continue;
            bool blocked = false;
            for (size_t j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (insideTriangle(p2[j], p2[ia], p2[ib], p2[ic])) { blocked = true; break; }
            }
            if (blocked) continue;
            // The corners keep their order from points, so each ear faces the same way as the
            // whole polygon.
            addTriangle(points[ia], points[ib], points[ic]);
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Collinear leftovers: drop one point so the walk ends.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) addTriangle(points[idx[0]], points[idx[1]], points[idx[2]]);
}

void ModelMesh::append(const ModelMesh& other) {
    tris_.insert(tris_.end(), other.tris_.begin(), other.tris_.end());
}

ModelMesh& ModelMesh::transform(const glm::dmat4& m) {
    // A negative determinant means the matrix mirrors, which reverses the winding. Swapping two
    // corners, with their texture coordinates, restores it.
    bool mirrors = glm::determinant(glm::dmat3(m)) < 0.0;
    for (auto& t : tris_) {
        for (auto& p : t.p) p = glm::dvec3(m * glm::dvec4(p, 1.0));
        if (mirrors) {
            std::swap(t.p[1], t.p[2]);
            std::swap(t.uv[1], t.uv[2]);
        }
    }
    return *this;
}

// Each call acts on the positions left by the one before, so chained moves and turns apply in the
// order written.
ModelMesh& ModelMesh::translate(const glm::dvec3& d) {
    return transform(glm::translate(glm::dmat4(1.0), d));
}

ModelMesh& ModelMesh::rotate(double degrees, const glm::dvec3& axis) {
    return transform(glm::rotate(glm::dmat4(1.0), glm::radians(degrees), axis));
}

ModelMesh& ModelMesh::deform(const std::function<glm::dvec3(const glm::dvec3&)>& f) {
    std::vector<ModelTriangle> out;
    out.reserve(tris_.size());
    for (auto t : tris_) {
        for (auto& p : t.p) p = f(p);
        // Triangles that f has flattened to almost nothing are dropped, so the count can shrink.
        if (glm::length(glm::cross(t.p[1] - t.p[0], t.p[2] - t.p[0])) >= kTinyArea) out.push_back(t);
    }
    tris_.swap(out);
    return *this;
}

// The sign of the volume is only meaningful for a closed mesh with consistent winding; the flip is
// all or nothing and does not repair single faces.
ModelMesh& ModelMesh::orientOutward() {
    if (signedVolume() < 0.0)
        for (auto& t : tris_) {
            std::swap(t.p[1], t.p[2]);
            std::swap(t.uv[1], t.uv[2]);
        }
    return *this;
}

ModelMesh& ModelMesh::mapUv(const UvFunction& f, double wrapPeriod, const FaceFilter& only) {
    for (auto& t : tris_) {
        glm::dvec3 n = faceNormal(t.p[0], t.p[1], t.p[2]);
        if (only && !only((t.p[0] + t.p[1] + t.p[2]) / 3.0, n)) continue;
        for (int i = 0; i < 3; ++i) t.uv[i] = f(t.p[i], n);
        if (wrapPeriod > 0.0) {
            double lo = std::min({t.uv[0].x, t.uv[1].x, t.uv[2].x});
            double hi = std::max({t.uv[0].x, t.uv[1].x, t.uv[2].x});
            // With a period of 1, u values 0.95, 0.98 and 0.02 span 0.96, more than half a turn,
            // so 0.02 becomes 1.02 and the face no longer runs backwards across the whole picture.
            if (hi - lo > wrapPeriod * 0.5)
                for (auto& uv : t.uv)
                    if (uv.x < lo + wrapPeriod * 0.5) uv.x += wrapPeriod;
        }
    }
    return *this;
}

ModelBounds ModelMesh::bounds() const {
    ModelBounds b;
    // An empty mesh reports a box of zero size at the origin.
    if (tris_.empty()) return b;
    b.lo = b.hi = tris_[0].p[0];
    for (const auto& t : tris_)
        for (const auto& p : t.p) {
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
    return b;
}

// Sums the signed tetrahedra between the origin and each face. On a closed mesh the parts outside
// cancel, so the result does not depend on where the mesh stands.
double ModelMesh::signedVolume() const {
    double v = 0.0;
    for (const auto& t : tris_) v += glm::dot(t.p[0], glm::cross(t.p[1], t.p[2]));
    return v / 6.0;
}

std::string ModelMesh::toObj(const std::string& objectName) const {
    // Indices are handed out in first-use order, so equal meshes give equal text.
    std::map<std::string, int> vIdx, tIdx, nIdx;
    std::string vLines, tLines, nLines, fLines;
    auto index = [](std::map<std::string, int>& table, std::string& lines, const char* tag,
                    const std::string& key) {
        // The key is the printed text, so corners that agree to four decimals share one entry.
        auto it = table.find(key);
        if (it != table.end()) return it->second;
        // OBJ counts from 1, and the size is read before the new key goes in.
        int id = static_cast<int>(table.size()) + 1;
        table.emplace(key, id);
        lines += tag;
        lines += key;
        lines += '\n';
        return id;
    };
    for (const auto& t : tris_) {
        glm::dvec3 n = faceNormal(t.p[0], t.p[1], t.p[2]);
        int ni = index(nIdx, nLines, "vn ", fmt(n.x) + " " + fmt(n.y) + " " + fmt(n.z));
        fLines += "f";
        for (int i = 0; i < 3; ++i) {
            int vi = index(vIdx, vLines, "v ", fmt(t.p[i].x) + " " + fmt(t.p[i].y) + " " + fmt(t.p[i].z));
            int ti = index(tIdx, tLines, "vt ", fmt(t.uv[i].x) + " " + fmt(t.uv[i].y));
            fLines += " " + std::to_string(vi) + "/" + std::to_string(ti) + "/" + std::to_string(ni);
        }
        fLines += '\n';
    }
    std::string out = "# " + objectName + ": low-poly, flat shaded, y up, +x forward, units as the game places it\n";
    out += "o " + objectName + "\n";
    // The vertex, texture and normal lines come before the faces that refer to them by number.
    out += vLines + tLines + nLines + "s off\n" + fLines;
    return out;
}
