#pragma once
#include <vector>

#include "platform/display/DisplayObject.h"

namespace plat {

// A display object with children in z-order (index 0 at the bottom).
// Index arguments out of range are clamped (adding) or ignored (reading, removing).
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    // Adds on top; a child that is already here moves to the top. Added-to-stage events reach
    // the child's whole subtree before this returns when this container is on stage.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removed-from-stage events reach the subtree before it leaves. Null when not a child.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const; // -1 when not a child
    void setChildIndex(const DisplayObjectPtr& child, int index);
    // True for this object and every descendant.
    bool contains(const DisplayObject* o) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // When false, hits on children make this container the target.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect boundsUnder(const Matrix2D& m) const override;
    Hit hitTestLocal(double lx, double ly) override;

protected:
    void renderSelf(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override;

private:
    void insertAt(DisplayObjectPtr child, int index);
    static void broadcast(DisplayObject& root, const char* type);

    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

} // namespace plat
