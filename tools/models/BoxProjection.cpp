/*
 * Scales a point to 0..1 within a box on each axis, then drops the axis its face normal favours to
 * get texture coordinates.
 */
#include "BoxProjection.h"

#include <cmath>

BoxProjection::BoxProjection(const glm::dvec3& lo, const glm::dvec3& hi, const UvRect& side, const UvRect& top,
                             const UvRect& front)
    : lo_(lo), hi_(hi), side_(side), top_(top), front_(front) {}

BoxProjection::BoxProjection(const ModelBounds& b, const UvRect& side, const UvRect& top, const UvRect& front)
    : BoxProjection(b.lo, b.hi, side, top, front) {}

glm::dvec2 BoxProjection::at(const glm::dvec3& p, const glm::dvec3& n) const {
    // An axis with no extent is widened to 1e-9, so the division below stays finite.
    glm::dvec3 size = glm::max(hi_ - lo_, glm::dvec3(1e-9));
    glm::dvec3 s = (p - lo_) / size;
    glm::dvec3 a = glm::abs(n);
    // Slanted faces (windscreens, bonnets) count as seen from above.
    if (a.y >= a.x && a.y >= a.z * 0.95) return top_.at(s.x, s.z);
    if (a.x > a.z) return front_.at(s.z, s.y);
    return side_.at(s.x, s.y);
}

ModelMesh::UvFunction BoxProjection::function() const {
    // The lambda owns this copy, so the returned function may outlive the projection.
    BoxProjection copy = *this;
    return [copy](const glm::dvec3& p, const glm::dvec3& n) { return copy.at(p, n); };
}
