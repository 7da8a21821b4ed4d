#pragma once
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace plat {

// A container with its own vector drawing beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
    Graphics& graphics() { return graphics_; }

    // Shows the hand cursor over the sprite on a desktop (recorded; pointers are touches here).
    bool buttonMode = false;
    bool useHandCursor = true;

protected:
    Rect contentBounds() const override { return graphics_.bounds(); }
    bool hitContent(double x, double y) const override { return graphics_.hitTest(x, y); }
    void renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override { graphics_.render(r, m, ct); }

private:
    Graphics graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace plat
