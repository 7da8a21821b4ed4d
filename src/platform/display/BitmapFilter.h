#pragma once
#include <memory>
#include <vector>

namespace plat {

class FilterProcessor;
class Renderer;
class RenderTarget;

// A filter of the classic display list, applied to an object rendered into a texture.
class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    // Transparent room the filter needs around the object's drawing, in pixels.
    virtual void padding(double* x, double* y) const = 0;
    // Reads src and writes dst (same size). Scratch targets come from the renderer's pool.
    virtual void apply(Renderer& renderer, const RenderTarget& src, RenderTarget& dst) const = 0;
};

using FilterPtr = std::shared_ptr<const BitmapFilter>;
using FilterList = std::vector<FilterPtr>;

} // namespace plat
