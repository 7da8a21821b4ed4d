/*
 * Builds small display trees and checks child order, stage notifications, bounds, sizing by scale,
 * properties set by name and coordinate conversion. Containers own their children through shared
 * pointers, while each child knows its parent, so adding, moving and removing must keep both sides
 * in step. Sizes are not stored: width and height come from the transformed bounds, and writing
 * them changes the scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayRoot.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

using namespace plat;

namespace {
// The drawing starts at the local origin, so x and y give the top left corner in the parent as
// long as the scale is positive and there is no rotation.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, const std::string& name = "") {
    auto s = Sprite::create();
    s->name = name;
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}
// Lists the children in drawing order, from the bottom at index 0 to the top.
std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (auto& k : c.children()) out.push_back(k->name);
    return out;
}
} // namespace

TEST(DisplayList, ZOrderAddAtReAddAndBadIndices) {
    auto root = Sprite::create();
    auto a = box(0, 0, 1, 1, "a"), b = box(0, 0, 1, 1, "b"), c = box(0, 0, 1, 1, "c");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"c", "a", "b"}));
    root->addChild(c); // re-adding moves to the top
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c"}));
    root->addChildAt(a, 99); // clamped
    EXPECT_EQ(names(*root), (std::vector<std::string>{"b", "c", "a"}));
    // A negative index is clamped to 0 when adding, whereas the getter and the remover below
    // answer a bad index with null.
    root->addChildAt(a, -5);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(root->getChildIndex(b.get()), 1);
    EXPECT_EQ(root->getChildAt(7), nullptr);
    EXPECT_EQ(root->removeChildAt(-1), nullptr);

    auto stranger = box(0, 0, 1, 1, "x");
    EXPECT_EQ(root->getChildIndex(stranger.get()), -1);
    EXPECT_EQ(root->removeChild(stranger), nullptr);

    // Moving to another parent takes it out of the first.
    auto other = Sprite::create();
    other->addChild(b);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b->parent(), other.get());

    // A container cannot become its own descendant.
    other->addChild(root);
    // The root has just become a child of other, so accepting this would close a loop. The call is
    // refused with null and leaves other without a parent.
    EXPECT_EQ(root->addChild(other), nullptr);
    EXPECT_EQ(other->parent(), nullptr);
}

TEST(DisplayList, StageEventsReachTheWholeSubtreeSynchronously) {
    auto stage = DisplayRoot::create();
    auto panel = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = Shape::create();
    panel->addChild(inner);
    inner->addChild(leaf);
    std::vector<std::string> log;
    // The listeners outlive this call, so each keeps its own copy of the name and refers only to
    // the log, which lives as long as the test.
    auto listen = [&](const DisplayObjectPtr& o, const std::string& n) {
        o->addEventListener(Event::ADDED_TO_STAGE, [&log, n](Event&) { log.push_back("+" + n); });
        o->addEventListener(Event::REMOVED_FROM_STAGE, [&log, n](Event& e) {
            // Still attached while the event is delivered.
            log.push_back("-" + n + (e.currentTargetAs<DisplayObject>()->stage() ? "@" : ""));
        });
    };
    listen(panel, "panel");
    listen(inner, "inner");
    listen(leaf, "leaf");

    auto offStage = Sprite::create();
    offStage->addChild(panel); // not on stage: nothing
    EXPECT_TRUE(log.empty());

    stage->addChild(panel);
    // Parents are told before their children, both on adding and on removing.
    EXPECT_EQ(log, (std::vector<std::string>{"+panel", "+inner", "+leaf"}));
    log.clear();
    stage->removeChild(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"-panel@", "-inner@", "-leaf@"}));
    EXPECT_EQ(panel->stage(), nullptr);
}

TEST(DisplayList, HandlerThatRemovesASiblingDuringStageEventsIsSafe) {
    auto stage = DisplayRoot::create();
    auto panel = Sprite::create();
    auto first = Sprite::create();
    auto second = Sprite::create();
    panel->addChild(first);
    panel->addChild(second);
    int secondAdded = 0;
    DisplayObject* secondRaw = second.get();
    // Uses a raw pointer, because a captured shared pointer would keep the sibling alive and
    // defeat the expiry check below.
    first->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { panel->removeChild(secondRaw); });
    second->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++secondAdded; });
    std::weak_ptr<Sprite> weakSecond = second;
    // Leaves the panel as the only lasting owner, so the removal inside the handler can destroy
    // the sibling while the subtree is still being notified.
    second.reset();
    stage->addChild(panel);
    EXPECT_EQ(panel->numChildren(), 1);
    // Taken off before its turn: it is not on stage, so it is not told it was added.
    EXPECT_EQ(secondAdded, 0);
    EXPECT_TRUE(weakSecond.expired());
}

TEST(DisplayList, BoundsUniteChildrenWithNegativeExtentsAndHiddenOnes) {
    auto root = Sprite::create();
    auto c = Sprite::create();
    root->addChild(c);
    c->addChild(box(-30, -10, 20, 20));
    auto hidden = box(50, 40, 10, 10);
    hidden->setVisible(false);
    c->addChild(hidden);
    // The boxes span -30 to -10 and 50 to 60 across, -10 to 10 and 40 to 50 down, which gives 90
    // by 60. The hidden box counts as well.
    Rect b = c->getBounds(c.get());
    EXPECT_DOUBLE_EQ(b.x, -30);
    EXPECT_DOUBLE_EQ(b.y, -10);
    EXPECT_DOUBLE_EQ(b.width, 90);
    EXPECT_DOUBLE_EQ(b.height, 60);

    c->setX(100);
    c->setScaleX(-2); // mirrored: the extents swap sides
    // Local -30 to 60 times -2, plus 100, runs from 160 down to -20. The left edge therefore comes
    // from the local right edge, and the width stays positive at 180.
    Rect p = c->getBounds(root.get());
    EXPECT_DOUBLE_EQ(p.x, 100 - 120);
    EXPECT_DOUBLE_EQ(p.width, 180);
    EXPECT_DOUBLE_EQ(c->width(), 180);
}

TEST(DisplayList, WritingWidthAndHeightRescales) {
    struct Case {
        double w, h, setW, setH, scaleX, scaleY;
    };
    const Case cases[] = {
        {200, 50, 100, 100, 0.5, 2},
        {10, 10, 10, 30, 1, 3},
    };
    for (const Case& k : cases) {
        auto s = box(0, 0, k.w, k.h);
        // The new scale is the wanted size divided by the unscaled one: 100 / 200 gives 0.5 across
        // and 100 / 50 gives 2 down.
        s->setWidth(k.setW);
        s->setHeight(k.setH);
        EXPECT_DOUBLE_EQ(s->scaleX(), k.scaleX);
        EXPECT_DOUBLE_EQ(s->scaleY(), k.scaleY);
        EXPECT_DOUBLE_EQ(s->width(), k.setW);
        EXPECT_DOUBLE_EQ(s->height(), k.setH);
    }
    // Mirrored objects stay mirrored; an empty object cannot be sized.
    auto m = box(0, 0, 10, 10);
    m->setScaleX(-1);
    // The size is 40 / 10 = 4 times the original, and the sign of the old scale is kept, giving
    // -4.
    m->setWidth(40);
    EXPECT_DOUBLE_EQ(m->scaleX(), -4);
    auto empty = Sprite::create();
    // With no extent there is nothing to divide by, so the scale stays at 1.
    empty->setWidth(50);
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}

TEST(DisplayList, TweenablePropertiesRoundTrip) {
    auto s = box(0, 0, 100, 20);
    for (const char* p : {"x", "y", "scaleX", "scaleY", "rotation", "alpha"}) {
        s->setTweenProperty(p, 0.5);
        // Starts at a value that was not set, so a getter that returns true without writing is
        // noticed.
        double v = -1;
        ASSERT_TRUE(s->getTweenProperty(p, &v)) << p;
        EXPECT_DOUBLE_EQ(v, 0.5) << p;
    }
    // The loop left scale and rotation at 0.5, and both affect the measured width, so they are
    // reset before width is tried.
    s->setScale(1);
    s->setRotation(0);
    s->setTweenProperty("width", 50);
    double w = 0;
    ASSERT_TRUE(s->getTweenProperty("width", &w));
    EXPECT_DOUBLE_EQ(w, 50);
    double unused;
    EXPECT_FALSE(s->getTweenProperty("volume", &unused));
    s->setTweenProperty("alpha", 7); // clamped
    EXPECT_DOUBLE_EQ(s->alpha(), 1);
}

TEST(DisplayList, LocalToGlobalThroughRotationAndScale) {
    auto root = DisplayRoot::create();
    auto a = Sprite::create();
    a->setX(100);
    a->setY(50);
    a->setRotation(90);
    a->setScale(2);
    root->addChild(a);
    double gx, gy;
    // The point 10,0 is doubled to 20,0, turned by 90 degrees to 0,20 and moved by 100,50, which
    // gives 100,70. The tolerance covers the rounding of sine and cosine.
    a->localToGlobal(10, 0, &gx, &gy);
    EXPECT_NEAR(gx, 100, 1e-9);
    EXPECT_NEAR(gy, 70, 1e-9);
    double lx, ly;
    a->globalToLocal(gx, gy, &lx, &ly);
    EXPECT_NEAR(lx, 10, 1e-9);
    EXPECT_NEAR(ly, 0, 1e-9);
}
