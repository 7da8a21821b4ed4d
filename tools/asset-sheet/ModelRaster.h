#pragma once
// A small CPU rasteriser: draws OBJ text flat-shaded from the side, optionally textured.
#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int w = 0, h = 0;
    std::vector<uint8_t> px; // straight RGBA
};

class ModelRaster {
public:
    // Parses OBJ text (v, vt, f; polygons are fanned). Returns false when it holds no face.
    bool parse(const std::string& obj);
    // Renders into a w x h RGBA picture (transparent background). texture may be null.
    RgbaImage render(int w, int h, const RgbaImage* texture) const;
    size_t triangles() const { return _tris.size(); }
    // Model extents, for the label.
    void extents(double out[3]) const;

private:
    struct V3 {
        double x, y, z;
    };
    struct Tri {
        int v[3];
        int t[3]; // -1 without texture coordinates
    };
    std::vector<V3> _v;
    std::vector<std::pair<double, double>> _vt;
    std::vector<Tri> _tris;
};
