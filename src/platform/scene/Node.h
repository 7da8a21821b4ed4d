#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Vec3.h"

namespace plat::scene {

// One object of a 3D scene, held as plain data for a renderer to draw: position, rotation
// (degrees about x, y and z), scale, visibility and children. A child is owned by its parent;
// the parent link is a plain back pointer cleared when the child leaves.
class Node : public std::enable_shared_from_this<Node> {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec3 position;
    Vec3 rotation; // degrees
    Vec3 scale{1, 1, 1};
    bool visible = true;
    bool castsShadows = true;

    void setScale(double s) { scale = {s, s, s}; }

    // Moves the child here (out of its previous parent). Adding a node to itself or to one of
    // its own descendants is refused (false): it would make a loop.
    bool addChild(const std::shared_ptr<Node>& child);
    // False when the node is not a child of this one.
    bool removeChild(Node* child);
    // Takes the node out of its parent; nothing when it has none.
    void removeFromParent();

    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    bool contains(const Node* node) const;
    // Depth-first search below this node (the node itself included).
    Node* findByName(const std::string& wanted);
    // This node and every descendant.
    size_t countNodes() const;

private:
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
};

using NodePtr = std::shared_ptr<Node>;

} // namespace plat::scene
