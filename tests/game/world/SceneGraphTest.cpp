/*
 * Checks that a scene node has one parent at a time and never ends up below itself, and that a
 * cloned mesh copies its position but shares geometry and material by pointer.
 */
#include <gtest/gtest.h>

#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"

using namespace plat::scene;

TEST(SceneGraph, ChildrenMoveBetweenParentsAndLoopsAreRefused) {
    Scene scene;
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    ASSERT_TRUE(scene.addChild(a));
    ASSERT_TRUE(a->addChild(b));
    EXPECT_FALSE(b->addChild(a)) << "a node cannot hold its own ancestor";
    // b already sits under a, so adding it there again is refused; adding it to the scene instead
    // moves it and empties a's list.
    EXPECT_FALSE(b->addChild(b));
    EXPECT_TRUE(scene.addChild(b));
    EXPECT_EQ(b->parent(), scene.root.get());
    EXPECT_TRUE(a->children().empty());
    EXPECT_EQ(scene.root->countNodes(), 3u);

    // A node whose only owner is its parent survives leaving it when the caller keeps it.
    Node* raw = b.get();
    // From here the parent holds the last reference, so raw stays valid only until b leaves the
    // tree.
    b.reset();
    std::shared_ptr<Node> kept = raw->shared_from_this();
    kept->removeFromParent();
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_EQ(scene.root->countNodes(), 2u);
}

TEST(SceneGraph, ClonesShareGeometryAndMaterial) {
    auto m = std::make_shared<Mesh>(Geometry::box(1, 2, 3), std::make_shared<Material>());
    m->position = {1, 2, 3};
    auto c = m->clone();
    EXPECT_EQ(c->geometry, m->geometry);
    EXPECT_EQ(c->material, m->material);
    EXPECT_EQ(c->position, m->position);
    c->geometry = Geometry::plane(1, 1);
    EXPECT_NE(c->geometry, m->geometry) << "swapping one clone's geometry leaves the other whole";
    EXPECT_EQ(m->geometry->triangleCount(), 12u);
}
