/*
 * Walks a HUD container's children for bounds, hit testing, drawing and picture keys. Matrices
 * compose parent first and alpha multiplies on the way down; drawing goes from index 0 up, hit
 * testing from the last index down, so the topmost child wins.
 */
#include "platform/hud/HudSprite.h"

#include <algorithm>

#include "platform/hud/HudStage.h"

namespace plat {

Rect HudSprite::boundsUnder(const Matrix2D& m) const {
    Rect r = localRect().transformed(m);
    for (auto& c : children_.items()) r = r.united(c->boundsUnder(m * c->localMatrix()));
    return r;
}

HudObject* HudSprite::hitTest(double lx, double ly) {
    if (!visible || !touchable) return nullptr;
    for (auto it = children_.items().rbegin(); it != children_.items().rend(); ++it) {
        HudObject& c = **it;
        double cx, cy;
        c.localMatrix().inverted().apply(lx, ly, &cx, &cy);
        if (HudObject* h = c.hitTest(cx, cy)) return h;
    }
    // The container's own area is not a hit: only something inside a child can be returned.
    return nullptr;
}

void HudSprite::render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) {
    if (!visible || alpha <= 0) return;
    Matrix2D m = parentMatrix * localMatrix();
    double a = parentAlpha * alpha;
    draw(r, m, a);
    for (size_t i = 0; i < children_.items().size(); ++i) children_.items()[i]->render(r, m, a);
}

void HudSprite::addToKey(PictureKey& key) const {
    HudObject::addToKey(key);
    // Children that render() would skip stay out of the key, so changes below a hidden container
    // leave it alone.
    if (!visible || alpha <= 0) return;
    key.add(static_cast<uint64_t>(children_.items().size()));
    for (const auto& c : children_.items()) c->addToKey(key);
}

} // namespace plat
