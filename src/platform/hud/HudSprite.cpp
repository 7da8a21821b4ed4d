#include "platform/hud/HudSprite.h"

#include <algorithm>

#include "platform/hud/HudStage.h"

namespace plat {

HudSprite::~HudSprite() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void HudSprite::broadcast(HudObject& root, const char* type) {
    std::vector<HudObjectPtr> all;
    std::vector<HudObject*> stack{&root};
    while (!stack.empty()) {
        HudObject* o = stack.back();
        stack.pop_back();
        if (auto p = o->weak_from_this().lock()) all.push_back(p);
        if (auto* s = dynamic_cast<HudSprite*>(o))
            for (auto it = s->children_.rbegin(); it != s->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& o : all) {
        // One that a handler took off the stage meanwhile is no longer told.
        if (!o->stage()) continue;
        Event e(type, false);
        o->dispatchEvent(e);
    }
}

HudObjectPtr HudSprite::addChild(HudObjectPtr child) {
    if (!child) return nullptr;
    int index = numChildren();
    if (child->parent_ == this) --index;
    return addChildAt(std::move(child), index);
}

HudObjectPtr HudSprite::addChildAt(HudObjectPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    if (auto* s = dynamic_cast<HudSprite*>(child.get()); s && s->contains(this)) return nullptr;
    if (child->parent_ == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->parent_) child->parent_->removeChild(child.get());
    // A removed-from-stage handler put it somewhere else meanwhile: leave it there.
    if (child->parent_) return nullptr;
    index = std::clamp(index, 0, numChildren());
    child->parent_ = this;
    children_.insert(children_.begin() + index, child);
    if (stage()) broadcast(*child, ADDED_TO_STAGE);
    return child;
}

HudObjectPtr HudSprite::removeChild(HudObject* child) {
    if (!child || child->parent_ != this) return nullptr;
    HudObjectPtr keep = child->weak_from_this().lock();
    if (stage()) broadcast(*child, REMOVED_FROM_STAGE);
    if (child->parent_ != this) return keep;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const HudObjectPtr& p) { return p.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    return keep;
}

HudObjectPtr HudSprite::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    return removeChild(children_[static_cast<size_t>(index)].get());
}

void HudSprite::removeChildren() {
    while (!children_.empty()) {
        size_t before = children_.size();
        removeChild(children_.back().get());
        if (children_.size() >= before) break;
    }
}

HudObjectPtr HudSprite::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int HudSprite::getChildIndex(const HudObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void HudSprite::setChildIndex(const HudObjectPtr& child, int index) {
    int cur = getChildIndex(child.get());
    if (cur < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == cur) return;
    HudObjectPtr keep = children_[static_cast<size_t>(cur)];
    children_.erase(children_.begin() + cur);
    children_.insert(children_.begin() + index, keep);
}

bool HudSprite::contains(const HudObject* o) const {
    for (; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Rect HudSprite::boundsUnder(const Matrix2D& m) const {
    Rect r = localRect().transformed(m);
    for (auto& c : children_) r = r.united(c->boundsUnder(m * c->transformationMatrix()));
    return r;
}

HudObject* HudSprite::hitTest(double lx, double ly) {
    if (!visible || !touchable) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        HudObject& c = **it;
        double cx, cy;
        c.transformationMatrix().inverted().apply(lx, ly, &cx, &cy);
        if (HudObject* h = c.hitTest(cx, cy)) return h;
    }
    return nullptr;
}

void HudSprite::render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha) {
    if (!visible || alpha <= 0) return;
    Matrix2D m = parentMatrix * transformationMatrix();
    double a = parentAlpha * alpha;
    draw(r, m, a);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->render(r, m, a);
}

} // namespace plat
