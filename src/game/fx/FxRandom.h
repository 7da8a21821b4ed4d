#pragma once
#include <cstdint>
#include <random>

// The effects' own random numbers, apart from the run's: what the effects draw never changes
// how a run plays, and the same seed gives the same snow.
class FxRandom {
public:
    explicit FxRandom(uint32_t seed = 20240611u) : engine_(seed) {}
    // A number in [0, 1).
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937 engine_;
};
