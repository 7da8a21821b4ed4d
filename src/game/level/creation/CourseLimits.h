#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a course may hold, checked where its files are read. The sizes sit far beyond what
// a long course needs (some 30,000 world units) and far inside what the physics engine
// handles: it aborts on bodies made of infinite or not-a-number values, and its solvers crawl
// on absurd sizes. The counts are sized to the frame: every object within the vehicle's reach
// switches its body on, and a tick and a frame share 20.8 ms, so a course holding every group
// of kinds at its limit, all within reach, steps a tick in a few milliseconds at most; bodies
// heaped on one spot add a burst while they fly apart (limits_bench measures both).
class CourseLimits {
public:
    static constexpr double MAX_COORDINATE = 200000; // world units from the origin, any axis
    static constexpr double MAX_ROTATION = 3600;     // degrees either way, any axis
    static constexpr double MAX_SIZE = 20000;        // full extent in world units, any axis
    static constexpr size_t MAX_OBJECTS = 3000;      // entries of the object list, labels included
    static constexpr size_t MAX_GROUND_PIECES = 20000;
    static constexpr size_t MAX_GROUND_VERTICES = 200000;
    // Inflated sizes of a course zip's entries by kind: an object list at its count limit
    // takes well under 1 MB, a ground outline at its vertex limit under 8 MB; ours take
    // 10 KB, 50 KB and a mesh at most 1 MB.
    static constexpr uint64_t MAX_OBJECT_LIST_BYTES = 4u << 20;
    static constexpr uint64_t MAX_GROUND_BYTES = 16u << 20;
    static constexpr uint64_t MAX_MESH_BYTES = 64u << 20;
    static constexpr uint64_t MAX_ZIP_CONTENT_BYTES = 256u << 20; // all entries together

    // Kinds that cost a tick alike, with their limit together.
    struct KindGroup {
        std::string what;                  // "motorised and jointed bodies"
        std::vector<std::string> prefixes; // the object-list prefixes of the kinds
        size_t max;
    };
    static const std::vector<KindGroup>& kindGroups();

    // Empty when the object list's kinds keep within their groups' limits, else why not:
    // "the object list holds <n> <what> (<prefixes>), more than the <max> a course may hold".
    // prefixes: the prefix of each entry that makes an object (entries that make none are left out).
    static std::string tooMany(const std::vector<std::string>& prefixes);

    // Empty when v lies within -limit..limit, else why not: "<what> <value> is outside -L..L".
    static std::string outside(const std::string& what, double v, double limit);
};
