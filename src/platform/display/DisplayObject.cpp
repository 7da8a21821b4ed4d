/*
 * Keeps an object's placement and look, and draws it either directly or through a cached texture
 * holding its filtered drawing. Setters for placement, alpha and colour mark only the ancestors as
 * changed, because the object's own cache is made without these values; invalidate() marks the
 * object as well. render() rebuilds the cache when it is absent, marked dirty or made at another
 * scale, then draws it as one quad under the current matrix and colour.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DisplayRoot.h"
#include "platform/gfx/Renderer.h"

namespace plat {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(double v) {
    // A NaN or infinite value is dropped here, since it would spoil every matrix and bounds
    // computed from it.
    if (v == x_ || !std::isfinite(v)) return;
    x_ = v;
    invalidateParent();
}
void DisplayObject::setY(double v) {
    if (v == y_ || !std::isfinite(v)) return;
    y_ = v;
    invalidateParent();
}
void DisplayObject::setScaleX(double v) {
    if (v == scaleX_ || !std::isfinite(v)) return;
    scaleX_ = v;
    invalidateParent();
}
void DisplayObject::setScaleY(double v) {
    if (v == scaleY_ || !std::isfinite(v)) return;
    scaleY_ = v;
    invalidateParent();
}
void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // Brings the angle into -180..180 before comparing: 270 becomes -90, and a full turn from 0
    // changes nothing.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    if (r == rotation_) return;
    rotation_ = r;
    invalidateParent();
}
void DisplayObject::setAlpha(double v) {
    // Only NaN is refused, as clamp can't order it; an infinite value ends up at 0 or 1.
    if (v == alpha_ || std::isnan(v)) return;
    alpha_ = std::clamp(v, 0.0, 1.0);
    invalidateParent();
}
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    invalidateParent();
}
void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (ct == colorTransform_) return;
    colorTransform_ = ct;
    invalidateParent();
}
void DisplayObject::setFilters(FilterList filters) {
    filters_ = std::move(filters);
    if (filters_.empty()) cache_.reset();
    // Unlike the other setters this marks the object itself, because its own cache was made with
    // the old filters.
    invalidate();
}

double DisplayObject::width() const { return boundsUnder(localMatrix()).width; }
double DisplayObject::height() const { return boundsUnder(localMatrix()).height; }

// Rescales against the unrotated, unscaled size; an object without a size cannot be sized.
void DisplayObject::setWidth(double w) {
    // Measured at scale 1 but with the rotation kept; going through setScaleX() also brings its
    // check for finite values and the marking of ancestors.
    if (auto s = scaleFor(boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation_)).width, w, scaleX_)) setScaleX(*s);
}
void DisplayObject::setHeight(double h) {
    if (auto s = scaleFor(boundsUnder(Matrix2D::compose(0, 0, 1, 1, rotation_)).height, h, scaleY_)) setScaleY(*s);
}

DisplayRoot* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    // The topmost ancestor decides: when it is not a DisplayRoot the cast gives null, which means
    // off stage.
    return dynamic_cast<DisplayRoot*>(const_cast<DisplayObject*>(o));
}

Matrix2D DisplayObject::localMatrix() const { return Matrix2D::compose(x_, y_, scaleX_, scaleY_, rotation_); }

const DisplayObject* DisplayObject::parentNode() const { return parent_; }

Rect DisplayObject::boundsUnder(const Matrix2D& m) const { return contentBounds().transformed(m); }

bool DisplayObject::hitTestPoint(double stageX, double stageY) const {
    if (!visible_) return false;
    double lx, ly;
    globalToLocal(stageX, stageY, &lx, &ly);
    // Tests leaf and not target, so a hit on a bitmap counts although a bitmap is never a target.
    return const_cast<DisplayObject*>(this)->hitTestLocal(lx, ly).leaf != nullptr;
}

DisplayObject::Hit DisplayObject::hitTestLocal(double lx, double ly) {
    if (!hitContent(lx, ly)) return {};
    // Comes before the mouseEnabled_ test, so that flag has no effect on an object that is not
    // interactive.
    if (!interactive()) return {nullptr, this};
    if (!mouseEnabled_) return {};
    return {this, this};
}

void DisplayObject::dispatchEvent(Event& e) { bubble(*this, e); }

void DisplayObject::invalidate() {
    // The walk must not stop at an object that is already dirty: a hidden one keeps its flag, as
    // render() returns before clearing it, while its ancestors may be clean.
    for (DisplayObject* o = this; o; o = o->parent_) o->dirty_ = true;
}

void DisplayObject::invalidateParent() {
    if (parent_) parent_->invalidate();
}

void DisplayObject::render(Renderer& r, const Matrix2D& parentMatrix, const ColorTransform& parentColor) {
    if (!visible_) return;
    Matrix2D m = parentMatrix * localMatrix();
    ColorTransform own = colorTransform_;
    own.alphaMultiplier *= alpha_;
    ColorTransform ct = parentColor.concat(own);
    if (filters_.empty()) {
        renderSelf(r, m, ct);
        dirty_ = false;
        return;
    }
    double sx = m.scaleX(), sy = m.scaleY();
    // Nothing visible would remain at such a scale, and the division by sx and sy below needs them
    // well above zero.
    if (sx < 1e-6 || sy < 1e-6) return;
    // The tolerance is relative: at scale 2 a difference above 0.0002 forces a rebuild, so
    // rounding noise in the matrix does not.
    bool rescaled = std::abs(sx - cacheSx_) > 1e-4 * sx || std::abs(sy - cacheSy_) > 1e-4 * sy;
    if (!cache_ || dirty_ || rescaled) rebuildCache(r, sx, sy);
    if (!cache_) {
        // Too large for a texture (or nothing drawn): show it unfiltered rather than not at all.
        renderSelf(r, m, ct);
        return;
    }
    // The cached pixels already include the scale, so it is divided out again: at scale 2 the quad
    // is drawn with m times 0.5.
    Matrix2D draw = m * Matrix2D::scaling(1 / sx, 1 / sy);
    double tw = cache_->width(), th = cache_->height();
    // The texture may be a column or row larger than the area: 64 drawn pixels in a texture 65
    // wide end at u = 64/65.
    r.drawQuad(*cache_->texture(), true, draw, cacheRect_, Rect{0, 0, cacheRect_.width / tw, cacheRect_.height / th}, ct);
}

void DisplayObject::rebuildCache(Renderer& r, double sx, double sy) {
    dirty_ = false;
    cacheSx_ = sx;
    cacheSy_ = sy;
    if (cache_) r.releaseTarget(std::move(cache_));
    Matrix2D scale = Matrix2D::scaling(sx, sy);
    Rect b = boundsUnder(scale);
    if (b.isEmpty()) return;
    double padX = 0, padY = 0;
    // The paddings add up because each filter works on the output of the one before and may spread
    // it further.
    for (auto& f : filters_) {
        double px = 0, py = 0;
        f->padding(&px, &py);
        padX += px;
        padY += py;
    }
    Rect area;
    // Whole pixel edges, rounded outwards: left -10.3 and right 20.2 with padding 3 give x = -14
    // and width 24 + 14 = 38.
    area.x = std::floor(b.x) - std::ceil(padX);
    area.y = std::floor(b.y) - std::ceil(padY);
    area.width = std::ceil(b.right()) + std::ceil(padX) - area.x;
    area.height = std::ceil(b.bottom()) + std::ceil(padY) - area.y;
    // Beyond this the GPU may refuse; such an object is drawn without its filters.
    constexpr int kMaxSide = 4096;
    if (area.width > kMaxSide || area.height > kMaxSide) return;
    // A software GL driver builds a program of its own for textures whose side is a power of
    // two, and each build costs tens of milliseconds on a machine without a shader cache: such
    // a side gets one transparent column or row more, outside the part that is drawn (but not
    // past the largest side).
    auto offPowerOfTwo = [](int n) { return (n & (n - 1)) == 0 && n < kMaxSide ? n + 1 : n; };
    int w = offPowerOfTwo(static_cast<int>(area.width)), h = offPowerOfTwo(static_cast<int>(area.height));
    RenderTargetPtr src = r.acquireTarget(w, h);
    if (!src->valid()) return; // dropped: an incomplete framebuffer is no use to anyone
    r.pushTarget(*src);
    // Scales first, then moves the area's top left corner to the texture's origin. The neutral
    // colour keeps alpha and tint out of the cache; render() applies them when drawing the quad.
    renderSelf(r, Matrix2D::translation(-area.x, -area.y) * scale, ColorTransform{});
    r.popTarget();
    // Each result becomes the source of the next filter, and the old source goes back to the pool
    // at once, so a long chain does not pile up targets.
    for (auto& f : filters_) {
        RenderTargetPtr dst = r.acquireTarget(w, h);
        f->apply(r, *src, *dst);
        r.releaseTarget(std::move(src));
        src = std::move(dst);
    }
    cache_ = std::move(src);
    cacheRect_ = area;
    ++r.stats().filterRebuilds;
}

namespace {
using D = DisplayObject;
// Tweens go through the public setters, so each step gets their checks and marks the ancestors;
// width and height are virtual, so overrides apply.
const TweenProperty<D> TWEEN_PROPERTIES[] = {
    {"x", [](const D& o) { return o.x(); }, [](D& o, double v) { o.setX(v); }},
    {"y", [](const D& o) { return o.y(); }, [](D& o, double v) { o.setY(v); }},
    {"scaleX", [](const D& o) { return o.scaleX(); }, [](D& o, double v) { o.setScaleX(v); }},
    {"scaleY", [](const D& o) { return o.scaleY(); }, [](D& o, double v) { o.setScaleY(v); }},
    {"rotation", [](const D& o) { return o.rotation(); }, [](D& o, double v) { o.setRotation(v); }},
    {"alpha", [](const D& o) { return o.alpha(); }, [](D& o, double v) { o.setAlpha(v); }},
    {"width", [](const D& o) { return o.width(); }, [](D& o, double v) { o.setWidth(v); }},
    {"height", [](const D& o) { return o.height(); }, [](D& o, double v) { o.setHeight(v); }},
};
} // namespace

bool DisplayObject::getTweenProperty(const std::string& n, double* v) const { return readTweenProperty(TWEEN_PROPERTIES, *this, n, v); }

void DisplayObject::setTweenProperty(const std::string& n, double v) { writeTweenProperty(TWEEN_PROPERTIES, *this, n, v); }

} // namespace plat
