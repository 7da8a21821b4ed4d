#include "game/level/creation/CourseLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/level/objects/LevelObject.h"

namespace {
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}
} // namespace

const std::vector<CourseLimits::KindGroup>& CourseLimits::kindGroups() {
    using O = LevelObject;
    // Our courses hold at most 41, 20, 35, 20 and 24 of these groups (118 objects in all).
    static const std::vector<KindGroup> groups = {
        // A motor or joints to the ground, and most never come to rest.
        {"motorised and jointed bodies", {O::TYPE_ROLLER, O::TYPE_MOVING_ROLLER, O::TYPE_TIPPING_BOARD, O::TYPE_HANGING_BOARD}, 60},
        // Heavy bodies that take the vehicle's hits and smash.
        {"smashable vehicles", {O::TYPE_CAR, O::TYPE_BOAT, O::TYPE_TELEPHONEBOOTH, O::TYPE_SNOW_GROOMER}, 30},
        // Loose bodies that tumble in stacks and heaps.
        {"loose props", {O::TYPE_CONTAINER, O::TYPE_BARREL, O::TYPE_TIRE, O::TYPE_BOARD}, 60},
        // Bodies that never move: only what touches them costs.
        {"deadly surfaces and breakable walls", {O::TYPE_DEATH, O::TYPE_BREAKABLE_WALL}, 30},
        // No body: a distance test a tick at most.
        {"markers and pickups", {O::TYPE_PICKUP_SCORE, O::TYPE_CHECKPOINT, O::TYPE_GOAL, O::TYPE_FINISH_SIGN,
                                 O::TYPE_LEVEL_COMPLETE_PANEL, O::TYPE_PORTAL}, 200},
    };
    return groups;
}

std::string CourseLimits::tooMany(const std::vector<std::string>& prefixes) {
    const auto& groups = kindGroups();
    std::vector<size_t> counts(groups.size(), 0);
    for (const std::string& p : prefixes) {
        for (size_t g = 0; g < groups.size(); ++g) {
            if (std::find(groups[g].prefixes.begin(), groups[g].prefixes.end(), p) == groups[g].prefixes.end()) continue;
            ++counts[g];
            break;
        }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (counts[g] <= groups[g].max) continue;
        std::string kinds;
        for (const std::string& q : groups[g].prefixes) kinds += (kinds.empty() ? "" : ", ") + q;
        return "the object list holds " + std::to_string(counts[g]) + " " + groups[g].what + " (" + kinds + "), more than the " +
               std::to_string(groups[g].max) + " a course may hold";
    }
    return {};
}

std::string CourseLimits::outside(const std::string& what, double v, double limit) {
    if (std::isfinite(v) && std::fabs(v) <= limit) return {};
    return what + " " + number(v) + " is outside " + number(-limit) + ".." + number(limit);
}
