#pragma once
#include <string>
#include <vector>

// Texture rectangle in OBJ texture space (v = 0 is the picture's bottom row).
struct UvRect {
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// One material group's mesh: flat-shaded triangles with texture coordinates, written as
// OBJ text (one object, one normal per face).
class MeshBuilder {
public:
    struct Vertex {
        Vec3 p;
        double u = 0, v = 0;
    };

    // A triangle wound counter-clockwise seen from the side it faces.
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // A planar convex polygon, counter-clockwise seen from the side it faces (fan).
    void polygon(const std::vector<Vertex>& ring);
    // A planar convex polygon turned, if need be, to face along `outward`.
    void facing(std::vector<Vertex> ring, Vec3 outward);
    // Both windings: thin parts seen from either side (palm fronds).
    void twoSided(const std::vector<Vertex>& ring);

    // An axis-aligned box without its bottom; each face shows `rect` whole.
    void boxWhole(Vec3 lo, Vec3 hi, const UvRect& rect);
    // The same box with the texture laid in world units (repeating), `scale` units a repeat.
    void boxPlanar(Vec3 lo, Vec3 hi, double scale);

    size_t triangleCount() const { return tris_.size(); }
    bool empty() const { return tris_.empty(); }
    // All vertex positions (for checks of where the mesh stands).
    std::vector<Vec3> positions() const;

    std::string toObj(const std::string& objectName) const;

private:
    struct Tri {
        Vertex a, b, c;
    };
    std::vector<Tri> tris_;
};
