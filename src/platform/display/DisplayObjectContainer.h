#pragma once
#include <vector>

#include "platform/display/ChildList.h"
#include "platform/display/DisplayObject.h"

namespace plat {

// A display object with children in z-order (index 0 at the bottom).
// Index arguments out of range are clamped (adding) or ignored (reading, removing).
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override = default;

    int numChildren() const { return children_.size(); }
    // Adds on top; a child that is already here moves to the top. Added-to-stage events reach
    // the child's whole subtree before this returns when this container is on stage.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removed-from-stage events reach the subtree before it leaves. Null when not a child.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return children_.remove(child.get()); }
    DisplayObjectPtr removeChild(DisplayObject* child) { return children_.remove(child); }
    DisplayObjectPtr removeChildAt(int index) { return children_.removeAt(index); }
    void removeChildren() { children_.removeAll(); }
    DisplayObjectPtr getChildAt(int index) const { return children_.at(index); }
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const { return children_.indexOf(child); } // -1 when not a child
    void setChildIndex(const DisplayObjectPtr& child, int index) { children_.setIndex(child, index); }
    // True for this object and every descendant.
    bool contains(const DisplayObject* o) const { return children_.contains(o); }
    const std::vector<DisplayObjectPtr>& children() const { return children_.items(); }

    // When false, hits on children make this container the target.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect boundsUnder(const Matrix2D& m) const override;
    Hit hitTestLocal(double lx, double ly) override;

protected:
    void renderSelf(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override;

private:
    friend class ChildList<DisplayObject, DisplayObjectContainer>;
    void childrenChanged() { invalidate(); }

    ChildList<DisplayObject, DisplayObjectContainer> children_{*this};
    bool mouseChildren_ = true;
};

} // namespace plat
