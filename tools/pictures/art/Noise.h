#pragma once
// Seeded, tileable noise for procedural textures: the same seed always gives the same picture.
#include <cstdint>

namespace art {

class Noise {
public:
    explicit Noise(uint32_t seed) : _seed(seed) {}
    // Smooth value noise in [0, 1]; repeats every `period` lattice cells in x and y.
    double value(double x, double y, int period) const;
    // Fractal sum of `octaves` layers starting at `period` cells across [0, 1) x [0, 1).
    // (u, v) are texture coordinates in [0, 1); the result, in [0, 1], tiles at the edges.
    double fbm(double u, double v, int period, int octaves, double gain = 0.5) const;
    // Distance to the nearest and second-nearest cell point (cellular noise), tileable;
    // cells = cells across the texture. Results are in cell units.
    void cells(double u, double v, int cells, double* f1, double* f2, double* id = nullptr) const;
    // id (when asked): a value in [0, 1) that identifies the nearest cell, for shading facets.

private:
    double lattice(int x, int y, int period) const;
    uint32_t _seed;
};

// Small deterministic random generator for scattering details.
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next();
    double uniform(); // [0, 1)
    double range(double a, double b) { return a + (b - a) * uniform(); }

private:
    uint64_t _s;
};

} // namespace art
