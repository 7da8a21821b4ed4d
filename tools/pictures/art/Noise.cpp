/*
 * Hashes integer lattice coordinates together with a seed, so the noise needs no tables. Smooth
 * noise blends four hashed corners, the fractal sum stacks it at doubling frequencies, and the
 * cellular search compares hashed points in neighbouring cells. Coordinates are wrapped before
 * hashing, which makes the results tile. The sequential generator is separate: it advances its
 * state on each draw, so its results depend on call order.
 */
#include "Noise.h"

#include <cmath>

namespace art {

static uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

static int wrap(int v, int p) {
    // C++ keeps the dividend's sign in %, so -1 with p = 8 gives -1 here and 7 after the
    // correction; p must be positive.
    int m = v % p;
    return m < 0 ? m + p : m;
}

double Noise::lattice(int x, int y, int period) const {
    return hash3(uint32_t(wrap(x, period)), uint32_t(wrap(y, period)), _seed + uint32_t(period) * 7919u) /
           4294967295.0;
}

double Noise::value(double x, double y, int period) const {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double fx = x - xi, fy = y - yi;
    double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    double a = lattice(xi, yi, period), b = lattice(xi + 1, yi, period);
    double c = lattice(xi, yi + 1, period), d = lattice(xi + 1, yi + 1, period);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double Noise::fbm(double u, double v, int period, int octaves, double gain) const {
    double sum = 0, amp = 1, norm = 0;
    int p = period;
    for (int i = 0; i < octaves; ++i) {
        // Scale and wrap period are both p, so each octave tiles by itself.
        sum += amp * value(u * p, v * p, p);
        norm += amp;
        amp *= gain;
        p *= 2;
    }
    // Dividing by the summed weights restores the range: two octaves at gain 0.5 divide by 1.5.
    return sum / norm;
}

void Noise::cells(double u, double v, int n, double* f1, double* f2, double* id) const {
    double x = u * n, y = v * n;
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    double d1 = 1e9, d2 = 1e9;
    uint32_t nearest = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = xi + dx, cy = yi + dy;
            uint32_t h = hash3(uint32_t(wrap(cx, n)), uint32_t(wrap(cy, n)), _seed ^ 0xabcdefu);
            // The position uses the unwrapped cell, so distances stay right across the edge.
            double px = cx + (h & 0xffff) / 65535.0, py = cy + (h >> 16) / 65535.0;
            double d = std::hypot(px - x, py - y);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                nearest = hash3(h, 17u, _seed);
            } else if (d < d2) {
                d2 = d;
            }
        }
    *f1 = d1;
    *f2 = d2;
    if (id) *id = nearest / 4294967296.0;
}

uint32_t Rng::next() {
    // A zero state would stay zero; the constructor's + 1 keeps seed 0 away from it.
    _s ^= _s >> 12;
    _s ^= _s << 25;
    _s ^= _s >> 27;
    return uint32_t((_s * 0x2545F4914F6CDD1Dull) >> 32);
}

double Rng::uniform() { return next() / 4294967296.0; }

} // namespace art
