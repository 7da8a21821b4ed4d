#pragma once
#include <array>

#include "platform/display/BitmapFilter.h"

namespace plat {

// A 4 x 5 matrix on straight RGBA: each output channel is a row of r, g, b, a weights plus an
// offset in 0..255.
class ColorMatrixFilter : public BitmapFilter {
public:
    using Matrix = std::array<float, 20>;
    static Matrix identity() { return {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}; }

    explicit ColorMatrixFilter(const Matrix& m = identity()) : matrix(m) {}
    static FilterPtr make(const Matrix& m) { return std::make_shared<ColorMatrixFilter>(m); }
    void padding(double* x, double* y) const override { *x = *y = 0; }
    void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const override;

    Matrix matrix;
};

} // namespace plat
