#pragma once
#include <string>

#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/ShaderProgram.h"

namespace plat {

class Renderer;

// The shader passes behind the display list's filters. Every pass reads whole targets of one size
// and writes another target of that size; offsets are in pixels, y down.
class FilterProcessor {
public:
    explicit FilterProcessor(Renderer& renderer);
    ~FilterProcessor();
    bool init(std::string* error);

    // Box blur of blurX by blurY pixels, repeated `quality` times. Result in dst; tmp is scratch.
    void blur(const RenderTarget& src, RenderTarget& dst, RenderTarget& tmp, double blurX, double blurY, int quality);
    // Glow or shadow from the blurred copy: colour 0xRRGGBB, offset (dx, dy) in pixels.
    void glow(const RenderTarget& src, const RenderTarget& blurred, RenderTarget& dst, uint32_t rgb, double alpha,
              double strength, double dx, double dy, bool inner, bool knockout, bool hideObject);
    // Inner bevel: highlight towards -(dx, dy), shadow towards +(dx, dy).
    void bevel(const RenderTarget& src, const RenderTarget& blurred, RenderTarget& dst, uint32_t highlight,
               double highlightAlpha, uint32_t shadow, double shadowAlpha, double strength, double dx, double dy,
               bool knockout);
    // A 4x5 colour matrix on straight colour; offsets in 0..255. This pass and the copy are
    // built on their first use; one that cannot be built leaves dst as it was.
    void colorMatrix(const RenderTarget& src, RenderTarget& dst, const float matrix[20]);
    // Copies src into dst.
    void copy(const RenderTarget& src, RenderTarget& dst);

private:
    void begin(RenderTarget& dst, const ShaderProgram& p);
    void bindInput(int unit, const RenderTarget& t, const ShaderProgram& p, const char* name);
    void drawFull();
    // Builds the pass once, on its first use; false when it does not build here.
    bool built(ShaderProgram& p, bool& tried, const char* fragment);

    Renderer& renderer_;
    ShaderProgram blur_, glow_, bevel_, matrix_, copy_;
    bool matrixTried_ = false, copyTried_ = false;
    unsigned vao_ = 0;
};

} // namespace plat
