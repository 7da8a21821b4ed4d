#pragma once
#include "platform/display/BitmapFilter.h"

namespace plat {

// A box blur of blurX by blurY pixels, repeated quality times.
class BlurFilter : public BitmapFilter {
public:
    BlurFilter(double blurX = 4, double blurY = 4, int quality = 1) : blurX(blurX), blurY(blurY), quality(quality) {}
    static FilterPtr make(double blurX = 4, double blurY = 4, int quality = 1) {
        return std::make_shared<BlurFilter>(blurX, blurY, quality);
    }
    void padding(double* x, double* y) const override;
    void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const override;

    // Room that a blur of this size and quality spreads over, per side.
    static double spread(double blur, int quality);

    double blurX, blurY;
    int quality;
};

} // namespace plat
