#pragma once
#include <map>
#include <string>

#include "MeshBuilder.h"
#include "Rng.h"

// The low-poly decoration that stands behind the road: houses, palms, rocks, crates, fences...
// Each kind draws into the material groups its environment has for it.
class Scenery {
public:
    // Footprint half extents of a kind at scale s (x and z), so callers can check where it stands.
    static bool footprint(const std::string& kind, double s, double* halfX, double* halfZ);
    // Draws one piece of decoration standing on y at (x, z). Returns false with *error set
    // when the kind is unknown or its environment has no group for it.
    static bool build(const std::string& kind, const std::string& environment, double x, double y, double z,
                      double s, Rng& rng, std::map<std::string, MeshBuilder>& meshes, std::string* error);
    // A see-through railing strip from x0 to x1 at depth z, standing on y0 .. y1 (linear).
    static void fence(MeshBuilder& mesh, double x0, double y0, double x1, double y1, double z, double height);
};
