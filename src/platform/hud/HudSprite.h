#pragma once
#include <vector>

#include "platform/hud/HudObject.h"

namespace plat {

// A HUD container: children in z-order, index 0 at the bottom. Out-of-range indices are clamped
// when adding and ignored otherwise.
class HudSprite : public HudObject {
public:
    HudSprite() = default;
    ~HudSprite() override;
    static std::shared_ptr<HudSprite> create() { return std::make_shared<HudSprite>(); }

    int numChildren() const { return static_cast<int>(children_.size()); }
    HudObjectPtr addChild(HudObjectPtr child);
    HudObjectPtr addChildAt(HudObjectPtr child, int index);
    HudObjectPtr removeChild(HudObject* child);
    HudObjectPtr removeChild(const HudObjectPtr& child) { return removeChild(child.get()); }
    HudObjectPtr removeChildAt(int index);
    void removeChildren();
    HudObjectPtr getChildAt(int index) const;
    int getChildIndex(const HudObject* child) const;
    void setChildIndex(const HudObjectPtr& child, int index);
    bool contains(const HudObject* o) const;
    const std::vector<HudObjectPtr>& children() const { return children_; }

    Rect boundsUnder(const Matrix2D& m) const override;
    HudObject* hitTest(double lx, double ly) override;
    void render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) override;

private:
    static void broadcast(HudObject& root, const char* type);
    std::vector<HudObjectPtr> children_;
};

using HudSpritePtr = std::shared_ptr<HudSprite>;

} // namespace plat
