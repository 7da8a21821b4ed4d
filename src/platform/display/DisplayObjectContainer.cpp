#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/DisplayRoot.h"

namespace plat {

DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObjectContainer::broadcast(DisplayObject& root, const char* type) {
    // Collect first: handlers may rearrange the subtree while the events go out.
    std::vector<DisplayObjectPtr> all;
    std::vector<DisplayObject*> stack{&root};
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        auto p = o->weak_from_this().lock();
        if (p) all.push_back(p);
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
            for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& o : all) {
        // One that a handler took off the stage meanwhile is no longer told.
        if (!o->stage()) continue;
        Event e(type, false);
        o->dispatchEvent(e);
    }
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    if (!child) return nullptr;
    int index = numChildren();
    if (child->parent_ == this) --index;
    return addChildAt(std::move(child), index);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    // A container cannot hold one of its own ancestors.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get()); asContainer && asContainer->contains(this))
        return nullptr;
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // A removed-from-stage handler put it somewhere else meanwhile: leave it there.
    if (child->parent_) return nullptr;
    index = std::clamp(index, 0, numChildren());
    insertAt(child, index);
    if (stage()) broadcast(*child, Event::ADDED_TO_STAGE);
    return child;
}

void DisplayObjectContainer::insertAt(DisplayObjectPtr child, int index) {
    child->parent_ = this;
    children_.insert(children_.begin() + index, child);
    invalidate();
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return nullptr;
    DisplayObjectPtr keep = child->weak_from_this().lock();
    if (stage()) broadcast(*child, Event::REMOVED_FROM_STAGE);
    // A handler may already have moved or removed it.
    if (child->parent_ != this) return keep;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const DisplayObjectPtr& p) { return p.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    invalidate();
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[static_cast<size_t>(index)].get());
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) {
        size_t before = children_.size();
        removeChild(children_.back().get());
        if (children_.size() >= before) break; // a handler put something back; do not loop forever
    }
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int cur = getChildIndex(child.get());
    if (cur < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == cur) return;
    DisplayObjectPtr keep = children_[static_cast<size_t>(cur)];
    children_.erase(children_.begin() + cur);
    children_.insert(children_.begin() + index, keep);
    invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    for (; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Rect DisplayObjectContainer::boundsUnder(const Matrix2D& m) const {
    Rect r = contentBounds().transformed(m);
    for (auto& c : children_) r = r.united(c->boundsUnder(m * c->localMatrix()));
    return r;
}

DisplayObject::Hit DisplayObjectContainer::hitTestLocal(double lx, double ly) {
    // Keep the children alive even if a caller drops them while we walk.
    auto kids = children_;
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
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->render(r, m, ct);
}

} // namespace plat
