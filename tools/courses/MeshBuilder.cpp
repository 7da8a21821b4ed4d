/*
 * Collects textured triangles for one mesh and turns them into OBJ text. Every shape ends in
 * triangle(), the one place that appends to tris_: polygon() cuts a ring into a fan, facing()
 * picks the winding first, and the box methods send their faces through facing(). Winding is the
 * only record of which way a triangle faces, and toObj() derives the normals from it. Triangles
 * with almost no area are dropped on entry, so toObj() can divide by the length of a normal.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Fixed notation with trailing zeros dropped: short, stable text.
std::string num(double v, int digits) {
    // With 2 digits, -0.004 lies under the limit of 0.005 and is set to 0; left alone it would
    // print as "-0.00".
    if (std::fabs(v) < 0.5 * std::pow(10.0, -digits)) v = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    std::string s = buf;
    // Without this test a number printed with no decimals, such as 100, would lose its own zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}
} // namespace

void MeshBuilder::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    Vec3 n = cross(sub(b.p, a.p), sub(c.p, a.p));
    // The cross product's length is twice the area; a zero length would later be a divisor in
    // toObj().
    if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-9) return; // degenerate: nothing to draw
    tris_.push_back({a, b, c});
}

void MeshBuilder::polygon(const std::vector<Vertex>& ring) {
    for (size_t i = 1; i + 1 < ring.size(); ++i) triangle(ring[0], ring[i], ring[i + 1]);
}

void MeshBuilder::facing(std::vector<Vertex> ring, Vec3 outward) {
    if (ring.size() < 3) return;
    Vec3 n{0, 0, 0};
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        Vec3 c = cross(sub(ring[i].p, ring[0].p), sub(ring[i + 1].p, ring[0].p));
        n = {n.x + c.x, n.y + c.y, n.z + c.z};
    }
    // n sums the whole fan, so a collinear first corner cannot decide the side. Only the sign
    // counts, so outward needs no unit length. Texture coordinates move with their corners.
    if (n.x * outward.x + n.y * outward.y + n.z * outward.z < 0) std::reverse(ring.begin(), ring.end());
    polygon(ring);
}

void MeshBuilder::twoSided(const std::vector<Vertex>& ring) {
    polygon(ring);
    std::vector<Vertex> back(ring.rbegin(), ring.rend());
    polygon(back);
}

namespace {
// The five visible faces of a box (no bottom), each as four corners going round the face, with
// its outward normal and the axes its texture runs along.
template <typename F>
void boxFaces(Vec3 lo, Vec3 hi, F face) {
    auto P = [&](int x, int y, int z) { return Vec3{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
    // The corner order sets where boxWhole() puts the texture's corners, not the winding. Here the
    // corners give a normal along +z against an outward of -z, so facing() reverses the ring.
    face(P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0), Vec3{0, 0, -1}, 0); // front, seen by the camera
    face(P(1, 0, 1), P(0, 0, 1), P(0, 1, 1), P(1, 1, 1), Vec3{0, 0, 1}, 1);  // back
    face(P(0, 0, 1), P(0, 0, 0), P(0, 1, 0), P(0, 1, 1), Vec3{-1, 0, 0}, 2); // left
    face(P(1, 0, 0), P(1, 0, 1), P(1, 1, 1), P(1, 1, 0), Vec3{1, 0, 0}, 3);  // right
    face(P(0, 1, 0), P(1, 1, 0), P(1, 1, 1), P(0, 1, 1), Vec3{0, 1, 0}, 4);  // top
}
} // namespace

void MeshBuilder::boxWhole(Vec3 lo, Vec3 hi, const UvRect& r) {
    // corners in order: texture (u0,v0), (u1,v0), (u1,v1), (u0,v1)
    boxFaces(lo, hi, [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, int) {
        facing({{a, r.u0, r.v0}, {b, r.u1, r.v0}, {c, r.u1, r.v1}, {d, r.u0, r.v1}}, n);
    });
}

void MeshBuilder::boxPlanar(Vec3 lo, Vec3 hi, double s) {
    boxFaces(lo, hi, [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, int f) {
        auto uv = [&](Vec3 p) -> Vertex {
            switch (f) {
            case 0:
            // World positions divided by s let the picture run on across neighbouring boxes: with
            // s = 64, x = 128 gives u = 2.
            case 1: return {p, p.x / s, p.y / s};
            case 2:
            case 3: return {p, p.z / s, p.y / s};
            default: return {p, p.x / s, p.z / s};
            }
        };
        facing({uv(a), uv(b), uv(c), uv(d)}, n);
    });
}

std::vector<Vec3> MeshBuilder::positions() const {
    std::vector<Vec3> out;
    out.reserve(tris_.size() * 3);
    for (const Tri& t : tris_) {
        out.push_back(t.a.p);
        out.push_back(t.b.p);
        out.push_back(t.c.p);
    }
    return out;
}

std::string MeshBuilder::toObj(const std::string& objectName) const {
    std::string out = "o " + objectName + "\n";
    std::string vs, vts, vns, fs;
    size_t index = 1;
    for (const Tri& t : tris_) {
        for (const Vertex* v : {&t.a, &t.b, &t.c}) {
            vs += "v " + num(v->p.x, 2) + " " + num(v->p.y, 2) + " " + num(v->p.z, 2) + "\n";
            vts += "vt " + num(v->u, 4) + " " + num(v->v, 4) + "\n";
        }
        Vec3 n = cross(sub(t.b.p, t.a.p), sub(t.c.p, t.a.p));
        double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        vns += "vn " + num(n.x / len, 4) + " " + num(n.y / len, 4) + " " + num(n.z / len, 4) + "\n";
        // OBJ counts from 1. index is 1, 4, 7 and so on here, and integer division gives normals
        // 1, 2, 3.
        size_t f = index / 3 + 1; // this triangle's normal
        std::string a = std::to_string(index), b = std::to_string(index + 1), c = std::to_string(index + 2);
        std::string nn = std::to_string(f);
        fs += "f " + a + "/" + a + "/" + nn + " " + b + "/" + b + "/" + nn + " " + c + "/" + c + "/" + nn + "\n";
        index += 3;
    }
    return out + vs + vts + vns + "s off\n" + fs;
}
