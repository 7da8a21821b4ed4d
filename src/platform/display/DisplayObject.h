#pragma once
#include <memory>
#include <string>

#include "platform/display/BitmapFilter.h"
#include "platform/display/EventDispatcher.h"
#include "platform/gfx/ColorTransform.h"
#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Transform2D.h"
#include "platform/tween/Tweenable.h"

namespace plat {

class DisplayObjectContainer;
class DisplayRoot;
class Renderer;

// The base of everything on the classic display list. Objects are owned by shared_ptr: a parent
// holds its children; the parent link is plain and cleared when the parent goes.
class DisplayObject : public EventDispatcher, public Tweenable, public Transform2D<DisplayObject>, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    std::string name;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    double rotation() const { return rotation_; } // degrees, -180..180
    void setRotation(double degrees);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    // Size in the parent's space. Writing rescales so that the size becomes the value.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);

    // Filters are applied in order; the result is cached until the object or its subtree changes.
    const FilterList& filters() const { return filters_; }
    void setFilters(FilterList filters);

    // Pointer input: a disabled object is never a target (its children still may be).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    // A full-screen catch-all (a transparent fill over the screen): an event that lands only on
    // such an object also goes on to the layers below the classic list.
    bool backgroundHitArea() const { return backgroundHitArea_; }
    void setBackgroundHitArea(bool v) { backgroundHitArea_ = v; }

    DisplayObjectContainer* parent() const { return parent_; }
    // The parent as a display object (the transforms walk these).
    const DisplayObject* parentNode() const;
    // The root this object is attached to, or null while it is off stage.
    DisplayRoot* stage() const;
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

    // Its own matrix in the parent; rootMatrix() maps local to stage coordinates, getBounds
    // gives the bounds in another object's space (Transform2D).
    Matrix2D localMatrix() const;
    // Bounds of this subtree under m (m maps this object's local space to the wanted space).
    virtual Rect boundsUnder(const Matrix2D& m) const;
    // Whether the stage point lies on the object's drawing (or a visible child's).
    bool hitTestPoint(double stageX, double stageY) const;

    // Bubbling delivery: the target, then its ancestors.
    void dispatchEvent(Event& e) override;

    // Draws the object and its children under the parent's matrix and colour transform.
    void render(Renderer& r, const Matrix2D& parentMatrix, const ColorTransform& parentColor);

    // Tweenable: x, y, scaleX, scaleY, rotation, alpha, width, height.
    bool getTweenProperty(const std::string& name, double* value) const override;
    void setTweenProperty(const std::string& name, double value) override;

    // The interactive object under a point in local space (see DisplayObjectContainer), and the
    // object whose drawing was hit.
    struct Hit {
        DisplayObject* target = nullptr;
        DisplayObject* leaf = nullptr;
    };
    virtual Hit hitTestLocal(double lx, double ly);
    // Shapes and bitmaps are not pointer targets themselves: hits on them belong to the parent.
    virtual bool interactive() const { return true; }

    // Marks this object's drawing as changed: caches of it and its ancestors are rebuilt.
    void invalidate();
    // Something below changed since this object was last drawn.
    bool needsRender() const { return dirty_; }
    bool cached() const { return cache_ != nullptr; }

protected:
    // The object's own drawing, without children, in local coordinates.
    virtual Rect contentBounds() const { return {}; }
    virtual bool hitContent(double, double) const { return false; }
    virtual void renderContent(Renderer&, const Matrix2D&, const ColorTransform&) {}
    // Own drawing plus children.
    virtual void renderSelf(Renderer& r, const Matrix2D& m, const ColorTransform& ct) { renderContent(r, m, ct); }
    // A property that the parent's drawing depends on changed (position, alpha...).
    void invalidateParent();

private:
    friend class DisplayObjectContainer;
    template <class, class>
    friend class ChildList;
    void rebuildCache(Renderer& r, double sx, double sy);

    DisplayObjectContainer* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool backgroundHitArea_ = false;
    ColorTransform colorTransform_;
    FilterList filters_;
    // Filter cache: the filtered drawing at scale (cacheSx_, cacheSy_), placed at cacheRect_.
    RenderTargetPtr cache_;
    Rect cacheRect_;
    double cacheSx_ = 0, cacheSy_ = 0;
    bool dirty_ = true;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace plat
