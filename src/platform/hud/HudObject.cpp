#include "platform/hud/HudObject.h"

#include <cmath>
#include <vector>

#include "platform/hud/HudSprite.h"
#include "platform/hud/HudStage.h"

namespace plat {

Matrix2D HudObject::transformationMatrix() const {
    Matrix2D m = Matrix2D::compose(x, y, scaleX, scaleY, rotation * 180.0 / M_PI);
    return m * Matrix2D::translation(-pivotX, -pivotY);
}

Matrix2D HudObject::globalMatrix() const {
    Matrix2D m = transformationMatrix();
    for (const HudObject* p = parent_; p; p = p->parent_) m = p->transformationMatrix() * m;
    return m;
}

void HudObject::localToGlobal(double lx, double ly, double* gx, double* gy) const { globalMatrix().apply(lx, ly, gx, gy); }
void HudObject::globalToLocal(double gx, double gy, double* lx, double* ly) const {
    globalMatrix().inverted().apply(gx, gy, lx, ly);
}

Rect HudObject::getBounds(const HudObject* targetSpace) const {
    Matrix2D m = globalMatrix();
    if (targetSpace) m = targetSpace->globalMatrix().inverted() * m;
    return boundsUnder(m);
}

Rect HudObject::boundsUnder(const Matrix2D& m) const { return localRect().transformed(m); }

double HudObject::width() const { return boundsUnder(transformationMatrix()).width; }
double HudObject::height() const { return boundsUnder(transformationMatrix()).height; }

void HudObject::setWidth(double w) {
    double base = boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation * 180.0 / M_PI)).width;
    if (base <= 0 || !std::isfinite(w)) return;
    scaleX = (scaleX < 0 ? -1 : 1) * w / base;
}

void HudObject::setHeight(double h) {
    double base = boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation * 180.0 / M_PI)).height;
    if (base <= 0 || !std::isfinite(h)) return;
    scaleY = (scaleY < 0 ? -1 : 1) * h / base;
}

HudStage* HudObject::stage() const {
    const HudObject* o = this;
    while (o->parent_) o = o->parent_;
    return dynamic_cast<HudStage*>(const_cast<HudObject*>(o));
}

void HudObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

HudObject* HudObject::hitTest(double lx, double ly) {
    if (!visible || !touchable) return nullptr;
    return localRect().contains(lx, ly) ? this : nullptr;
}

void HudObject::dispatchEvent(Event& e) {
    if (!e.target()) setTarget(e, this);
    std::vector<HudObjectPtr> chain;
    for (HudObject* o = this; o; o = e.bubbles() ? o->parent_ : nullptr) {
        auto p = o->weak_from_this().lock();
        if (!p) break;
        chain.push_back(std::move(p));
    }
    if (chain.empty()) {
        invokeListeners(e);
        return;
    }
    for (auto& o : chain) {
        o->invokeListeners(e);
        if (e.propagationStopped()) break;
    }
}

void HudObject::render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) {
    if (!visible || alpha <= 0) return;
    draw(r, parentMatrix * transformationMatrix(), parentAlpha * alpha);
}

bool HudObject::getTweenProperty(const std::string& n, double* v) const {
    if (n == "x") *v = x;
    else if (n == "y") *v = y;
    else if (n == "scaleX") *v = scaleX;
    else if (n == "scaleY") *v = scaleY;
    else if (n == "scale") *v = scaleX;
    else if (n == "rotation") *v = rotation;
    else if (n == "alpha") *v = alpha;
    else if (n == "pivotX") *v = pivotX;
    else if (n == "pivotY") *v = pivotY;
    else if (n == "width") *v = width();
    else if (n == "height") *v = height();
    else return false;
    return true;
}

void HudObject::setTweenProperty(const std::string& n, double v) {
    if (!std::isfinite(v)) return;
    if (n == "x") x = v;
    else if (n == "y") y = v;
    else if (n == "scaleX") scaleX = v;
    else if (n == "scaleY") scaleY = v;
    else if (n == "scale") scaleX = scaleY = v;
    else if (n == "rotation") rotation = v;
    else if (n == "alpha") alpha = v < 0 ? 0 : (v > 1 ? 1 : v);
    else if (n == "pivotX") pivotX = v;
    else if (n == "pivotY") pivotY = v;
    else if (n == "width") setWidth(v);
    else if (n == "height") setHeight(v);
}

} // namespace plat
