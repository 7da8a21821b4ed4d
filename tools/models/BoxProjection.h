#pragma once
// Texture coordinates by looking at the model from the side, from above and from the front:
// each face takes the view its normal points at most.
#include "ModelMesh.h"
#include "UvRect.h"

class BoxProjection {
public:
    // lo..hi is the box that each view spans; usually the model's own bounds.
    BoxProjection(const glm::dvec3& lo, const glm::dvec3& hi, const UvRect& side = UvRect::sideBand(),
                  const UvRect& top = UvRect::topQuarter(), const UvRect& front = UvRect::frontQuarter());
    BoxProjection(const ModelBounds& b, const UvRect& side = UvRect::sideBand(),
                  const UvRect& top = UvRect::topQuarter(), const UvRect& front = UvRect::frontQuarter());

    // Faces along z (the sides): x across, y up. Faces along y: x across, z up the picture.
    // Faces along x (front and back): z across, y up. Both faces of a pair share one view.
    glm::dvec2 at(const glm::dvec3& p, const glm::dvec3& n) const;
    ModelMesh::UvFunction function() const;

private:
    glm::dvec3 lo_, hi_;
    UvRect side_, top_, front_;
};
