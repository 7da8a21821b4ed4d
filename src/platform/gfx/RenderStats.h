#pragma once
#include <cstdint>

namespace plat {

// Counters the renderer and the display lists bump; benchmarks and tests read them.
struct RenderStats {
    uint64_t drawCalls = 0;      // batches sent to GL
    uint64_t filterRebuilds = 0; // filtered objects rendered afresh into their cache
    uint64_t textRebuilds = 0;   // text fields laid out and rasterised afresh
};

} // namespace plat
