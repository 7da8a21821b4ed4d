#pragma once
#include <string>
#include <utility>
#include <vector>

#include "LevelConfig.h"

// Checks one course zip's entries against the rules the game relies on: every listed
// material group has a mesh, the ground outline is made of convex, finite pieces of 3 to 8
// points, the object list has only kinds the environment allows, checkpoints stand above
// the ground, the start lies well away from x 0 and no pickup waits at the start.
class CourseValidator {
public:
    using Entry = std::pair<std::string, std::string>; // full name in the zip, content

    // Nearest a checkpoint may sit to the ground under it, and the farthest. A reset puts the
    // wheels 22.7 below the checkpoint and they are 10.2 round, so nearer than 33 would put
    // them into the ground.
    static constexpr double CHECKPOINT_MIN_CLEARANCE = 34;
    static constexpr double CHECKPOINT_MAX_CLEARANCE = 250;
    // The start checkpoint keeps at least this far from x 0.
    static constexpr double START_MIN_X = 200;
    // A reset puts the car (about 48 long) at a checkpoint at rest: nothing solid may stand
    // from this far behind it to this far ahead, or the car lands on it or cannot get going.
    static constexpr double CHECKPOINT_CLEAR_BEHIND = 40;
    static constexpr double CHECKPOINT_CLEAR_AHEAD = 120;
    // No pickup within this distance of the start.
    static constexpr double START_PICKUP_CLEARANCE = 150;

    // Every problem found, one line each; empty when the course passes.
    static std::vector<std::string> check(const LevelConfig::Course& course, const std::vector<Entry>& entries);

    // The object kinds (name prefixes) the game makes, and whether an environment allows one.
    static const std::vector<std::string>& kinds();
    static bool allowed(const std::string& kind, const std::string& environment);
    // The kind an object name makes, in the game's matching order; "" for none.
    static std::string kindOf(const std::string& name);
};
