#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/display/Event.h"

namespace plat {

// The children of a container in z-order (index 0 at the bottom), and the rules of moving
// them, for both display lists: the classic one (DisplayObject, DisplayObjectContainer) and
// the HUD layer's (HudObject, HudSprite). Node is the base class, whose parent_ link this
// list keeps; Container holds its list as children_ and hears of every change through
// childrenChanged(). Indices out of range are clamped when adding and ignored otherwise.
//
// Stage events reach the moved child's whole subtree, parents before children: "added" once
// the child is in place, "removed" before it leaves. Their handlers may rearrange the tree;
// a child that a handler has put elsewhere meanwhile stays where the handler put it.
template <class Node, class Container>
class ChildList {
public:
    using Ptr = std::shared_ptr<Node>;

    explicit ChildList(Container& owner) : owner_(owner) {}
    ~ChildList() {
        for (auto& c : items_) c->parent_ = nullptr;
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    const std::vector<Ptr>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }

    // On top; a child that is already here moves to the top.
    Ptr add(Ptr child) {
        if (!child) return nullptr;
        int index = size();
        if (child->parent_ == &owner_) --index;
        return addAt(std::move(child), index);
    }

    Ptr addAt(Ptr child, int index) {
        if (!child || child.get() == self()) return nullptr;
        // A container cannot hold one of its own ancestors.
        if (auto* c = dynamic_cast<Container*>(child.get()); c && c->children_.contains(self())) return nullptr;
        if (child->parent_ == &owner_) {
            setIndex(child, index);
            return child;
        }
        if (child->parent_) child->parent_->removeChild(child.get());
        // A removed-from-stage handler put it somewhere else meanwhile: leave it there.
        if (child->parent_) return nullptr;
        index = std::clamp(index, 0, size());
        child->parent_ = &owner_;
        items_.insert(items_.begin() + index, child);
        owner_.childrenChanged();
        if (owner_.stage()) broadcast(*child, Event::ADDED_TO_STAGE);
        return child;
    }

    // Null when it is not a child.
    Ptr remove(Node* child) {
        if (!child || child->parent_ != &owner_) return nullptr;
        Ptr keep = std::static_pointer_cast<Node>(child->weak_from_this().lock());
        if (owner_.stage()) broadcast(*child, Event::REMOVED_FROM_STAGE);
        // A handler may already have moved or removed it.
        if (child->parent_ != &owner_) return keep;
        auto it = std::find_if(items_.begin(), items_.end(), [&](const Ptr& p) { return p.get() == child; });
        if (it != items_.end()) items_.erase(it);
        child->parent_ = nullptr;
        owner_.childrenChanged();
        return keep;
    }

    Ptr removeAt(int index) {
        if (index < 0 || index >= size()) return nullptr;
        return remove(items_[static_cast<size_t>(index)].get());
    }

    void removeAll() {
        while (!items_.empty()) {
            const size_t before = items_.size();
            remove(items_.back().get());
            if (items_.size() >= before) break; // a handler put something back: do not loop for ever
        }
    }

    Ptr at(int index) const {
        if (index < 0 || index >= size()) return nullptr;
        return items_[static_cast<size_t>(index)];
    }

    int indexOf(const Node* child) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == child) return static_cast<int>(i);
        return -1;
    }

    void setIndex(const Ptr& child, int index) {
        const int cur = indexOf(child.get());
        if (cur < 0) return;
        index = std::clamp(index, 0, size() - 1);
        if (index == cur) return;
        Ptr keep = items_[static_cast<size_t>(cur)];
        items_.erase(items_.begin() + cur);
        items_.insert(items_.begin() + index, keep);
        owner_.childrenChanged();
    }

    // True for the owner and every descendant.
    bool contains(const Node* o) const {
        for (; o; o = o->parent_)
            if (o == self()) return true;
        return false;
    }

private:
    const Node* self() const { return &owner_; }

    static void broadcast(Node& root, const char* type) {
        // Collect first: handlers may rearrange the subtree while the events go out.
        std::vector<Ptr> all;
        std::vector<Node*> stack{&root};
        while (!stack.empty()) {
            Node* o = stack.back();
            stack.pop_back();
            if (auto p = o->weak_from_this().lock()) all.push_back(std::static_pointer_cast<Node>(p));
            if (auto* c = dynamic_cast<Container*>(o))
                for (auto it = c->children_.items_.rbegin(); it != c->children_.items_.rend(); ++it) stack.push_back(it->get());
        }
        for (auto& o : all) {
            // One that a handler took off the stage meanwhile is no longer told.
            if (!o->stage()) continue;
            Event e(type, false);
            o->dispatchEvent(e);
        }
    }

    Container& owner_;
    std::vector<Ptr> items_;
};

} // namespace plat
