#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace plat {

// Vector drawing without children. Not a pointer target itself: hits go to its parent.
class Shape : public DisplayObject {
public:
    Shape();
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }
    Graphics& graphics() { return graphics_; }
    bool interactive() const override { return false; }

protected:
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(double x, double y) const override { return graphics_.hitTest(x, y); }
    void renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override { graphics_.render(r, m, ct); }

private:
    Graphics graphics_;
};

} // namespace plat
