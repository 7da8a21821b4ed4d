#pragma once
#include <cmath>

namespace plat {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix2D scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Scale, then rotate (degrees, clockwise on a y-down screen), then translate.
    static Matrix2D compose(double x, double y, double sx, double sy, double rotationDeg) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }

    // this * o: apply o first, then this.
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
                b * o.tx + d * o.ty + ty};
    }
    void apply(double x, double y, double* ox, double* oy) const {
        *ox = a * x + c * y + tx;
        *oy = b * x + d * y + ty;
    }
    double determinant() const { return a * d - b * c; }
    // The inverse; a singular matrix (scale 0) gives a matrix that maps everything to the origin.
    Matrix2D inverted() const {
        double det = determinant();
        if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Lengths of the transformed unit axes.
    double scaleX() const { return std::sqrt(a * a + b * b); }
    double scaleY() const { return std::sqrt(c * c + d * d); }
};

} // namespace plat
