/*
 * Makes a HUD object that owns an ordered list of children. Edits and lookups go straight to the
 * ChildList template, while the overridden methods walk that list recursively for bounds, touches,
 * drawing and keys. The list's order serves both as drawing order and, reversed, as touch
 * priority.
 */
#pragma once
#include <vector>

#include "platform/display/ChildList.h"
#include "platform/hud/HudObject.h"

namespace plat {

// A HUD container: children in z-order, index 0 at the bottom. Out-of-range indices are clamped
// when adding and ignored otherwise.
class HudSprite : public HudObject {
public:
    HudSprite() = default;
    ~HudSprite() override = default;
    static std::shared_ptr<HudSprite> create() { return std::make_shared<HudSprite>(); }

    int numChildren() const { return children_.size(); }
    HudObjectPtr addChild(HudObjectPtr child) { return children_.add(std::move(child)); }
    HudObjectPtr addChildAt(HudObjectPtr child, int index) { return children_.addAt(std::move(child), index); }
    HudObjectPtr removeChild(HudObject* child) { return children_.remove(child); }
    HudObjectPtr removeChild(const HudObjectPtr& child) { return removeChild(child.get()); }
    HudObjectPtr removeChildAt(int index) { return children_.removeAt(index); }
    void removeChildren() { children_.removeAll(); }
    HudObjectPtr getChildAt(int index) const { return children_.at(index); }
    int getChildIndex(const HudObject* child) const { return children_.indexOf(child); }
    void setChildIndex(const HudObjectPtr& child, int index) { children_.setIndex(child, index); }
    bool contains(const HudObject* o) const { return children_.contains(o); }
    // This refers to the live list, not a copy, so adding or removing children during a loop over
    // it can invalidate the loop's iterators.
    const std::vector<HudObjectPtr>& children() const { return children_.items(); }

    Rect boundsUnder(const Matrix2D& m) const override;
    HudObject* hitTest(double lx, double ly) override;
    void render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) override;
    void addToKey(PictureKey& key) const override;

private:
    // ChildList needs friendship to reach the private childrenChanged(), which has nothing to do
    // here.
    friend class ChildList<HudObject, HudSprite>;
    void childrenChanged() {}

    // Built with *this, so the list is tied to this sprite from construction on.
    ChildList<HudObject, HudSprite> children_{*this};
};

using HudSpritePtr = std::shared_ptr<HudSprite>;

} // namespace plat
