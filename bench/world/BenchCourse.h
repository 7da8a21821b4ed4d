#pragma once
// What the world's benchmarks share: flat ground, a script that keeps the vehicle ploughing
// into what lies ahead, and building the course without waiting on one that never comes.
#include <string>
#include <utility>

#include "game/Game.h"
#include "game/HeadlessRun.h"

namespace benchcourse {

// A ground outline: flat ground with its top at y = 0, in 1000-wide pieces from x0 to x1.
inline std::string flatGround(double x0, double x1) {
    std::string s;
    for (double x = x0; x < x1; x += 1000) {
        for (auto [px, py] : {std::pair{x, -200.0}, {x + 1000, -200.0}, {x + 1000, 0.0}, {x, 0.0}})
            s += "v " + std::to_string(px) + " " + std::to_string(py) + " 0\n";
        s += "f 1 2 3 4\n";
    }
    return s;
}

// Full throttle, and back to the start every 150 ticks up to `ticks`.
inline std::string ploughScript(int ticks) {
    std::string script = "0 up on\n";
    for (int t = 150; t < ticks; t += 150) script += std::to_string(t) + " reset\n";
    return script;
}

// Frames until the course is built: empty then, else why not. A broken course ends the run (a
// slow one counts as broken), so the benchmark can say so instead of waiting on.
inline std::string build(HeadlessRun& run) {
    while (!run.game().isCreated())
        if (!run.frame()) return "the course did not build: " + run.brokenReason();
    return {};
}

} // namespace benchcourse
