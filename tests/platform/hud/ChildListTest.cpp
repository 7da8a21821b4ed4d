// The child list that both display lists share: the same cases run on the classic list and on
// the HUD layer, so each wires the one implementation in the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayRoot.h"
#include "platform/display/Sprite.h"
#include "platform/hud/HudStage.h"

using namespace plat;

namespace {

struct ClassicList {
    using Node = DisplayObject;
    using Box = Sprite;
    static std::shared_ptr<DisplayRoot> stage() { return DisplayRoot::create(); }
    static std::shared_ptr<Sprite> box(const std::string& name) {
        auto s = Sprite::create();
        s->name = name;
        return s;
    }
};

struct HudList {
    using Node = HudObject;
    using Box = HudSprite;
    static std::shared_ptr<HudStage> stage() { return std::make_shared<HudStage>(800, 480); }
    static std::shared_ptr<HudSprite> box(const std::string& name) {
        auto s = HudSprite::create();
        s->name = name;
        return s;
    }
};

template <class L>
class ChildListTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    // Logs "+name" and "-name" for the stage events of o.
    void listen(const std::shared_ptr<typename L::Node>& o) {
        const std::string n = o->name;
        o->addEventListener(Event::ADDED_TO_STAGE, [this, n](Event&) { log.push_back("+" + n); });
        o->addEventListener(Event::REMOVED_FROM_STAGE, [this, n](Event&) { log.push_back("-" + n); });
    }
    template <class C>
    static std::vector<std::string> names(const C& c) {
        std::vector<std::string> out;
        for (auto& k : c.children()) out.push_back(k->name);
        return out;
    }
};

using Lists = ::testing::Types<ClassicList, HudList>;
TYPED_TEST_SUITE(ChildListTest, Lists);

TYPED_TEST(ChildListTest, ReparentingOnStageTellsRemovedThenAddedToTheWholeSubtree) {
    auto stage = TypeParam::stage();
    auto left = TypeParam::box("left"), right = TypeParam::box("right");
    auto panel = TypeParam::box("panel"), leaf = TypeParam::box("leaf");
    stage->addChild(left);
    stage->addChild(right);
    panel->addChild(leaf);
    left->addChild(panel);
    this->listen(panel);
    this->listen(leaf);

    right->addChild(panel);
    EXPECT_EQ(this->log, (std::vector<std::string>{"-panel", "-leaf", "+panel", "+leaf"}));
    EXPECT_EQ(panel->parent(), right.get());
    EXPECT_EQ(left->numChildren(), 0);

    // Re-adding to the same parent only reorders: no stage events.
    this->log.clear();
    auto other = TypeParam::box("other");
    right->addChild(other);
    right->addChild(panel);
    EXPECT_EQ(this->names(*right), (std::vector<std::string>{"other", "panel"}));
    EXPECT_TRUE(this->log.empty());

    // Off stage nothing is told.
    right->removeChild(panel);
    this->log.clear();
    auto loose = TypeParam::box("loose");
    loose->addChild(panel);
    EXPECT_TRUE(this->log.empty());
}

TYPED_TEST(ChildListTest, HandlersThatRearrangeTheTreeWinOverTheMoveUnderWay) {
    auto stage = TypeParam::stage();
    auto home = TypeParam::box("home"), elsewhere = TypeParam::box("elsewhere"), target = TypeParam::box("target");
    auto child = TypeParam::box("child");
    stage->addChild(home);
    stage->addChild(elsewhere);
    stage->addChild(target);
    home->addChild(child);
    // While it is being taken off, a handler puts it somewhere else: it stays there.
    bool moved = false;
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        if (moved) return;
        moved = true;
        elsewhere->addChild(child);
    });
    EXPECT_EQ(target->addChild(child), nullptr);
    EXPECT_EQ(child->parent(), elsewhere.get());
    EXPECT_EQ(target->numChildren(), 0);
    EXPECT_EQ(home->numChildren(), 0);

    // A handler that adds a child for each one removed does not make removeChildren loop for ever.
    auto stubborn = TypeParam::box("stubborn");
    target->addChild(stubborn);
    int added = 0;
    stubborn->addEventListener(Event::REMOVED_FROM_STAGE,
                               [&](Event&) { target->addChild(TypeParam::box("new" + std::to_string(++added))); });
    target->removeChildren();
    EXPECT_EQ(stubborn->parent(), nullptr);
    EXPECT_EQ(this->names(*target), (std::vector<std::string>{"new1"}));
}

TYPED_TEST(ChildListTest, AContainerNeverHoldsItselfOrAnAncestor) {
    auto outer = TypeParam::box("outer"), inner = TypeParam::box("inner");
    outer->addChild(inner);
    EXPECT_EQ(inner->addChild(outer), nullptr);
    EXPECT_EQ(outer->addChild(outer), nullptr);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_TRUE(outer->contains(inner.get()));
    EXPECT_FALSE(inner->contains(outer.get()));
    // A child outlives its parent with its parent link cleared.
    outer.reset();
    EXPECT_EQ(inner->parent(), nullptr);
}

} // namespace
