/*
 * Gives a HUD node its placement, measuring, touch test, drawing and tweening. Matrices and sizes
 * are worked out from the public fields at each call, so a changed field takes effect at the next
 * use with nothing to invalidate. Subclasses supply localRect() and draw(), on which the base
 * bounds, hit test and render rely.
 */
#include "platform/hud/HudObject.h"

#include <cmath>
#include <vector>

#include "platform/hud/HudSprite.h"
#include "platform/hud/HudStage.h"

namespace plat {

Matrix2D HudObject::localMatrix() const {
    // compose() is given degrees, so a rotation of pi / 2 goes in as 90. The pivot is subtracted
    // first, in local space: with pivot (10, 10), the local point (10, 10) lands exactly on x, y.
    Matrix2D m = Matrix2D::compose(x, y, scaleX, scaleY, rotation * 180.0 / M_PI);
    return m * Matrix2D::translation(-pivotX, -pivotY);
}

const HudObject* HudObject::parentNode() const { return parent_; }

Rect HudObject::boundsUnder(const Matrix2D& m) const { return localRect().transformed(m); }

double HudObject::width() const { return boundsUnder(localMatrix()).width; }
double HudObject::height() const { return boundsUnder(localMatrix()).height; }

void HudObject::setWidth(double w) {
    // The base is the width at scale 1 under the present rotation. Unrotated, a base of 50 and a
    // wanted 100 give scaleX 2, or -2 if it was negative; a base of 0 leaves the scale alone.
    if (auto s = scaleFor(boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation * 180.0 / M_PI)).width, w, scaleX)) scaleX = *s;
}
void HudObject::setHeight(double h) {
    if (auto s = scaleFor(boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation * 180.0 / M_PI)).height, h, scaleY)) scaleY = *s;
}

HudStage* HudObject::stage() const {
    const HudObject* o = this;
    while (o->parent_) o = o->parent_;
    // The topmost ancestor is the stage only when the tree is attached to one; for a detached tree
    // the cast gives null.
    return dynamic_cast<HudStage*>(const_cast<HudObject*>(o));
}

void HudObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

HudObject* HudObject::hitTest(double lx, double ly) {
    if (!visible || !touchable) return nullptr;
    return localRect().contains(lx, ly) ? this : nullptr;
}

void HudObject::dispatchEvent(Event& e) { bubble(*this, e); }

void HudObject::render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) {
    if (!visible || alpha <= 0) return;
    // Alpha multiplies down the tree: 0.5 under a parent at 0.5 draws at 0.25.
    draw(r, parentMatrix * localMatrix(), parentAlpha * alpha);
}

void HudObject::addToKey(PictureKey& key) const {
    key.add(static_cast<const void*>(this));
    key.add(visible);
    // A hidden object draws nothing, so changes to its other fields need not alter the key.
    if (!visible) return;
    for (double v : {x, y, pivotX, pivotY, scaleX, scaleY, rotation, alpha}) key.add(v);
}

namespace {
using H = HudObject;
// Rotation in radians, alpha kept within 0..1; "scale" sets both scales.
const TweenProperty<H> TWEEN_PROPERTIES[] = {
    {"x", [](const H& o) { return o.x; }, [](H& o, double v) { o.x = v; }},
    {"y", [](const H& o) { return o.y; }, [](H& o, double v) { o.y = v; }},
    {"scaleX", [](const H& o) { return o.scaleX; }, [](H& o, double v) { o.scaleX = v; }},
    {"scaleY", [](const H& o) { return o.scaleY; }, [](H& o, double v) { o.scaleY = v; }},
    {"scale", [](const H& o) { return o.scaleX; }, [](H& o, double v) { o.scaleX = o.scaleY = v; }},
    {"rotation", [](const H& o) { return o.rotation; }, [](H& o, double v) { o.rotation = v; }},
    {"alpha", [](const H& o) { return o.alpha; }, [](H& o, double v) { o.alpha = v < 0 ? 0 : (v > 1 ? 1 : v); }},
    {"pivotX", [](const H& o) { return o.pivotX; }, [](H& o, double v) { o.pivotX = v; }},
    {"pivotY", [](const H& o) { return o.pivotY; }, [](H& o, double v) { o.pivotY = v; }},
    {"width", [](const H& o) { return o.width(); }, [](H& o, double v) { o.setWidth(v); }},
    {"height", [](const H& o) { return o.height(); }, [](H& o, double v) { o.setHeight(v); }},
};
} // namespace

bool HudObject::getTweenProperty(const std::string& n, double* v) const { return readTweenProperty(TWEEN_PROPERTIES, *this, n, v); }

void HudObject::setTweenProperty(const std::string& n, double v) {
    // A NaN or infinite value is dropped, as it would otherwise spread from the field into the
    // matrix.
    if (std::isfinite(v)) writeTweenProperty(TWEEN_PROPERTIES, *this, n, v);
}

} // namespace plat
