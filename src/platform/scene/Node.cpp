/*
 * Keeps a scene tree whose two sides agree: addChild() and removeChild() change children_ and
 * parent_ together. Loops are refused, so the climb in contains() and the recursion in
 * findByName() and countNodes() come to an end.
 */
#include "platform/scene/Node.h"

#include <algorithm>

namespace plat::scene {

Node::~Node() {
    // A child held elsewhere outlives this node and must not keep a dangling parent_.
    for (auto& c : children_) c->parent_ = nullptr;
}

bool Node::contains(const Node* node) const {
    for (const Node* n = node; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

bool Node::addChild(const std::shared_ptr<Node>& child) {
    // contains() climbs from this node upwards, starting with the node itself.
    if (!child || child->contains(this)) return false;
    if (child->parent_ == this) return true;
    std::shared_ptr<Node> keep = child; // survives leaving its old parent
    // Goes before the new parent_ is set, as it finds the old list through parent_.
    keep->removeFromParent();
    keep->parent_ = this;
    children_.push_back(std::move(keep));
    return true;
}

bool Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    NodePtr keep = *it; // the caller may hold the last other reference; let it outlive the erase
    children_.erase(it);
    keep->parent_ = nullptr;
    return true;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Node* Node::findByName(const std::string& wanted) {
    if (name == wanted) return this;
    for (auto& c : children_)
        if (Node* n = c->findByName(wanted)) return n;
    return nullptr;
}

size_t Node::countNodes() const {
    size_t n = 1;
    for (auto& c : children_) n += c->countNodes();
    return n;
}

} // namespace plat::scene
