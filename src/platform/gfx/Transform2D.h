#pragma once
#include <cmath>
#include <optional>

#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"

namespace plat {

// The transform code both 2D trees share (the classic display list and the HUD), as a base of
// their node class. Node offers parentNode() (its parent as a node, or null), localMatrix()
// (its own matrix in the parent) and boundsUnder(matrix) (its subtree's bounds under a matrix).
template <class Node>
class Transform2D {
public:
    // Local space to the root's: the node's own matrix, then each parent's.
    Matrix2D rootMatrix() const {
        Matrix2D m = node().localMatrix();
        for (const Node* p = node().parentNode(); p; p = p->parentNode()) m = p->localMatrix() * m;
        return m;
    }
    void localToGlobal(double x, double y, double* gx, double* gy) const { rootMatrix().apply(x, y, gx, gy); }
    void globalToLocal(double gx, double gy, double* x, double* y) const { rootMatrix().inverted().apply(gx, gy, x, y); }
    // Bounds in targetSpace's coordinates (null: the root's): the union of the node's own
    // drawing and its children's bounds, hidden children included.
    Rect getBounds(const Node* targetSpace) const {
        Matrix2D m = rootMatrix();
        if (targetSpace) m = targetSpace->rootMatrix().inverted() * m;
        return node().boundsUnder(m);
    }

protected:
    // The scale that gives something `base` long (unscaled) the length `wanted`, keeping the
    // sign of the current scale; none when it has no length or the wanted one is not finite.
    static std::optional<double> scaleFor(double base, double wanted, double current) {
        if (base <= 0 || !std::isfinite(wanted)) return std::nullopt;
        return (current < 0 ? -1 : 1) * wanted / base;
    }

private:
    const Node& node() const { return static_cast<const Node&>(*this); }
};

} // namespace plat
