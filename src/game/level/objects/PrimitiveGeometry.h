#pragma once
#include "platform/scene/Geometry.h"
#include "platform/scene/Vec3.h"

// Generated shapes the props need beyond the scene's box and plane.
class PrimitiveGeometry {
public:
    // A cylinder lying along z, centred on the origin. The front cap faces -z (the viewer),
    // the back cap +z.
    static plat::scene::GeometryPtr cylinder(double radius, double length, int segments, bool frontCap, bool backCap);
    // A sphere centred on the origin with its poles on y: segmentsW around, segmentsH from
    // pole to pole.
    static plat::scene::GeometryPtr sphere(double radius, int segmentsW, int segmentsH);
    // A copy of g moved by offset.
    static plat::scene::GeometryPtr translated(const plat::scene::Geometry& g, const plat::scene::Vec3& offset);
    // The triangles of a and b in one geometry.
    static plat::scene::GeometryPtr merged(const plat::scene::Geometry& a, const plat::scene::Geometry& b);
};
