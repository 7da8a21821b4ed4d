#pragma once
// Closed solids for the model definitions. Every builder returns a closed part with its faces
// pointing outwards; box-projected parts get their texture coordinates later through mapUv.
#include "ModelMesh.h"

#include <functional>
#include <vector>

class Solids {
public:
    // Texture coordinate of vertex i (of n around) on ring k.
    using GridUv = std::function<glm::dvec2(int ring, int i, int n)>;

    static ModelMesh box(const glm::dvec3& lo, const glm::dvec3& hi);
    // A profile in the x-y plane pushed from z0 to z1. The profile may be concave.
    static ModelMesh prism(const std::vector<glm::dvec2>& profile, double z0, double z1);
    // Rings of equal size joined in order; the first and last ring are closed by flat caps
    // unless the rings meet themselves (the first and last ring lie on top of each other).
    static ModelMesh loft(const std::vector<std::vector<glm::dvec3>>& rings, bool caps = true,
                          const GridUv& uv = nullptr);
    // Turns a profile of (radius, height) points about the y axis. A radius of 0 closes to a point.
    static ModelMesh lathe(const std::vector<glm::dvec2>& profile, int segments, double phaseDegrees = 0.0,
                           const GridUv& uv = nullptr);
    // A round bar along z from z0 to z1 centred on (x, y).
    static ModelMesh cylinderZ(double x, double y, double radius, double z0, double z1, int segments);
    // A flat arch (ring sector) in the x-y plane about (cx, cy), pushed from z0 to z1.
    static ModelMesh archZ(double cx, double cy, double innerRadius, double outerRadius, double fromDegrees,
                           double toDegrees, int segments, double z0, double z1);
};
