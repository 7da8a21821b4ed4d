#pragma once
#include <cstdint>
#include <random>

// The one random source of a run: every random draw of the world comes from it, so the same
// seed and inputs replay the same run.
class RunRandom {
public:
    explicit RunRandom(uint64_t seed = 1) : engine_(seed) {}
    // A number in [0, 1).
    double next();
    void reseed(uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_;
};
