/*
 * Checks how position, pivot, scale and rotation of nested HUD objects turn into bounds and
 * points. getBounds answers in the coordinates of the object it is given, and in stage coordinates
 * for null.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/hud/HudQuad.h"
#include "platform/hud/HudSprite.h"
#include "platform/hud/HudStage.h"

using namespace plat;

TEST(HudGeometry, PivotScaleAndBoundsInAnySpace) {
    auto stage = std::make_shared<HudStage>(800, 480);
    auto cluster = HudSprite::create();
    auto img = HudQuad::create(100, 60);
    img->pivotX = 50;
    img->pivotY = 30;
    img->x = 50;
    img->y = 30;
    img->setScale(1.2);
    cluster->addChild(img);
    cluster->x = 5;
    cluster->y = 400;
    cluster->setScale(0.5);
    stage->addChild(cluster);

    // The left edge is 50 - 50 * 1.2 = -10 and the top 30 - 30 * 1.2 = -6. The cluster then maps
    // them to 5 - 10 * 0.5 = 0 and 400 - 6 * 0.5 = 397.
    Rect local = img->getBounds(cluster.get());
    EXPECT_NEAR(local.x, -10, 1e-9);
    EXPECT_NEAR(local.y, -6, 1e-9);
    EXPECT_NEAR(local.width, 120, 1e-9);
    Rect global = img->getBounds(nullptr);
    EXPECT_NEAR(global.x, 0, 1e-9);
    EXPECT_NEAR(global.y, 397, 1e-9);
    EXPECT_NEAR(global.width, 60, 1e-9);
    EXPECT_NEAR(cluster->width(), 60, 1e-9);

    double gx, gy, lx, ly;
    img->localToGlobal(50, 30, &gx, &gy); // the pivot sits at the placed point
    EXPECT_NEAR(gx, 5 + 25, 1e-9);
    EXPECT_NEAR(gy, 400 + 15, 1e-9);
    img->globalToLocal(gx, gy, &lx, &ly);
    EXPECT_NEAR(lx, 50, 1e-9);
    EXPECT_NEAR(ly, 30, 1e-9);
}

TEST(HudGeometry, BoundsIncludeHiddenChildrenAndNegativeExtents) {
    auto c = HudSprite::create();
    auto a = HudQuad::create(10, 10);
    a->x = -20;
    a->y = -5;
    auto b = HudQuad::create(10, 10);
    b->x = 30;
    b->visible = false;
    c->addChild(a);
    c->addChild(b);
    // a spans x from -20 to -10 and b from 30 to 40, so the union is 60 wide.
    Rect r = c->getBounds(c.get());
    EXPECT_DOUBLE_EQ(r.x, -20);
    EXPECT_DOUBLE_EQ(r.y, -5);
    EXPECT_DOUBLE_EQ(r.width, 60);
    EXPECT_DOUBLE_EQ(r.height, 15);
    c->setWidth(120);
    EXPECT_DOUBLE_EQ(c->scaleX, 2);
    // Rotating a quarter turn swaps the extents.
    a->rotation = M_PI / 2;
    // The turn is about a's origin at x = -20 and sends its y extent of 0 to 10 to x of -10 to 0,
    // hence -30. The scale just set on c does not count in c's own space.
    Rect turned = a->getBounds(c.get());
    EXPECT_NEAR(turned.width, 10, 1e-9);
    EXPECT_NEAR(turned.x, -30, 1e-9);
}
