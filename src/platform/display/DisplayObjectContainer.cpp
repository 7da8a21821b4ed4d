#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/DisplayRoot.h"

namespace plat {

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) { return children_.add(std::move(child)); }

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    return children_.addAt(std::move(child), index);
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (auto& c : children_.items())
        if (c->name == n) return c;
    return nullptr;
}

Rect DisplayObjectContainer::boundsUnder(const Matrix2D& m) const {
    Rect r = contentBounds().transformed(m);
    for (auto& c : children_.items()) r = r.united(c->boundsUnder(m * c->localMatrix()));
    return r;
}

DisplayObject::Hit DisplayObjectContainer::hitTestLocal(double lx, double ly) {
    // Keep the children alive even if a caller drops them while we walk.
    auto kids = children_.items();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& c = **it;
        if (!c.visible()) continue;
        double cx, cy;
        c.localMatrix().inverted().apply(lx, ly, &cx, &cy);
        Hit h = c.hitTestLocal(cx, cy);
        if (!h.leaf) continue;
        if (h.target && mouseChildren_) return h;
        // The hit belongs to this container: a shape or bitmap of its own, or children that may
        // not be targets. A disabled container lets the search go on below.
        if (mouseEnabled()) return {this, h.leaf};
    }
    if (hitContent(lx, ly)) {
        if (mouseEnabled()) return {this, this};
    }
    return {};
}

void DisplayObjectContainer::renderSelf(Renderer& r, const Matrix2D& m, const ColorTransform& ct) {
    renderContent(r, m, ct);
    // Drawing runs no handlers, so the list cannot change under us.
    for (size_t i = 0; i < children_.items().size(); ++i) children_.items()[i]->render(r, m, ct);
}

} // namespace plat
