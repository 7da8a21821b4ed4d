/*
 * Drives a HUD layer with made-up pointer events and checks which objects hear of them. The layer
 * builds its tree through a callback, the tests feed it down, move and up events in stage
 * coordinates, and listeners on containers record what bubbles up to them. A touch belongs to the
 * object it went down on until it is released, whatever lies under the finger later. The button
 * tests add pressing, dragging off and triggering on top of that, and the last test covers the
 * stage event sent while the layer is set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hud/HudButton.h"
#include "platform/hud/HudLayer.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudTouchEvent.h"

using namespace plat;

namespace {
PointerEvent ev(PointerEvent::Phase p, float x, float y, int64_t id = 1) { return PointerEvent{p, x, y, id, true}; }
const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    }
    return "?";
}

// Two clusters of two quads each, like the HUD's touch controls.
struct Fixture {
    std::shared_ptr<HudSprite> left, right;
    std::shared_ptr<HudQuad> up, down;
    std::unique_ptr<HudLayer> layer;
    std::vector<std::string> log;

    Fixture() {
        // The callback must have run by the time the constructor returns, because the loop below
        // uses left and right at once. It captures this, as the listeners do, so a Fixture must
        // stay where it was built.
        layer = std::make_unique<HudLayer>(800, 480, [this] {
            auto root = HudSprite::create();
            left = HudSprite::create();
            up = HudQuad::create(100, 100);
            down = HudQuad::create(100, 100);
            down->x = 100;
            up->alpha = 0; // alpha does not stop touches
            left->addChild(up);
            left->addChild(down);
            // Places up at x 0 to 100 and down at x 100 to 200, both at y 380 to 480, so (50, 430)
            // hits up and (150, 430) hits down.
            left->y = 380;
            root->addChild(left);
            right = HudSprite::create();
            right->x = 600;
            right->addChild(HudQuad::create(100, 100));
            root->addChild(right);
            return root;
        });
        for (auto* c : {left.get(), right.get()}) {
            std::string n = c == left.get() ? "left" : "right";
            c->addEventListener(HudTouchEvent::TOUCH, [this, n, c](Event& e) {
                auto* te = static_cast<HudTouchEvent*>(&e);
                const HudTouch* t = te->getTouch(c);
                if (!t) return;
                // The touch holds its target weakly, so it has to be locked before it is compared;
                // a target that is gone would be logged as "other".
                auto target = t->target.lock();
                std::string on = target.get() == up.get() ? "up" : target.get() == down.get() ? "down" : "other";
                log.push_back(n + ":" + phaseName(t->phase) + ":" + on);
            });
        }
    }
};
} // namespace

TEST(HudTouch, TouchStaysWithTheObjectItBeganOnAndBubbles) {
    Fixture f;
    using P = PointerEvent::Phase;
    f.layer->pointer(ev(P::Down, 50, 430));   // on the invisible "up" quad
    f.layer->pointer(ev(P::Move, 150, 430));  // onto "down"
    f.layer->pointer(ev(P::Move, 650, 50));   // off both, over the other cluster
    f.layer->pointer(ev(P::Up, 650, 50));
    // The target stays "up" in each entry, and the right cluster logs nothing although the finger
    // ends over it.
    EXPECT_EQ(f.log, (std::vector<std::string>{"left:began:up", "left:moved:up", "left:moved:up", "left:ended:up"}));
}

TEST(HudTouch, OneTouchAtATimeAndSkippedObjects) {
    Fixture f;
    using P = PointerEvent::Phase;
    f.layer->pointer(ev(P::Down, 50, 430, 1));
    EXPECT_FALSE(f.layer->pointer(ev(P::Down, 650, 50, 2))); // a second finger is ignored
    EXPECT_FALSE(f.layer->pointer(ev(P::Up, 650, 50, 2)));
    f.layer->pointer(ev(P::Up, 50, 430, 1));
    // The first finger's began and ended, with nothing from the second.
    EXPECT_EQ(f.log.size(), 2u);

    // events counts what one press and release at (50, 430) logs: two when the touch finds up,
    // none when it finds nothing.
    struct Case {
        const char* what;
        std::function<void(Fixture&)> setup;
        size_t events;
    };
    const Case cases[] = {
        {"untouchable", [](Fixture& x) { x.left->touchable = false; }, 0},
        {"invisible", [](Fixture& x) { x.up->visible = false; }, 0},
        {"alpha 0 container", [](Fixture& x) { x.left->alpha = 0; }, 2},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one case's setup and log out of the next.
        Fixture g;
        c.setup(g);
        g.layer->pointer(ev(P::Down, 50, 430));
        g.layer->pointer(ev(P::Up, 50, 430));
        EXPECT_EQ(g.log.size(), c.events) << c.what;
    }
}

TEST(HudTouch, TargetRemovedMidTouchIsDroppedQuietly) {
    Fixture f;
    using P = PointerEvent::Phase;
    f.layer->pointer(ev(P::Down, 50, 430));
    f.left->removeChild(f.up);
    // Removing the child dropped the parent's reference and this drops the fixture's, so the
    // target goes away in the middle of the touch.
    f.up.reset();
    f.layer->pointer(ev(P::Move, 60, 430));
    f.layer->pointer(ev(P::Up, 60, 430));
    EXPECT_EQ(f.log.size(), 1u);
    EXPECT_FALSE(f.layer->touchActive());
}

TEST(HudTouch, ButtonTriggersOnReleaseUnlessDraggedFarAway) {
    auto tex = HudTexture::fromImage(std::make_shared<Image>(100, 40, 0xFFFFFFFF));
    // Declared before the layer because the builder assigns it while the layer is being
    // constructed.
    std::shared_ptr<HudButton> button;
    HudLayer layer(800, 480, [&] {
        auto root = HudSprite::create();
        button = HudButton::create(tex);
        button->x = 200;
        button->y = 200;
        root->addChild(button);
        return root;
    });
    int triggered = 0, rootHeard = 0;
    button->addEventListener(HudButton::TRIGGERED, [&](Event&) { ++triggered; });
    layer.root()->addEventListener(HudButton::TRIGGERED, [&](Event&) { ++rootHeard; });
    using P = PointerEvent::Phase;

    layer.pointer(ev(P::Down, 250, 220));
    EXPECT_TRUE(button->isDown());
    // Pressed, the button is drawn at 0.9 of its size: 100 becomes 90, and half of the lost 10
    // moves the left edge from 200 to 205.
    Rect pressed = button->getBounds(nullptr);
    EXPECT_NEAR(pressed.width, 90, 1e-9); // shrunk about its centre
    EXPECT_NEAR(pressed.x, 205, 1e-9);
    // The right edge is at 300, so this point is 20 outside the button and still counts as held.
    layer.pointer(ev(P::Move, 320, 220)); // within the drag allowance
    EXPECT_TRUE(button->isDown());
    layer.pointer(ev(P::Up, 320, 220));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(rootHeard, 1); // it bubbles

    layer.pointer(ev(P::Down, 250, 220));
    layer.pointer(ev(P::Move, 600, 220)); // dragged away: released
    EXPECT_FALSE(button->isDown());
    // The release is back over the button, yet the press was already given up by the far move, so
    // the count stays at 1.
    layer.pointer(ev(P::Up, 250, 220));
    EXPECT_EQ(triggered, 1);
}

TEST(HudTouch, AddedToStageReachesTheRootAndItsChildren) {
    // Must exist before the layer, whose constructor already sends the event to the listeners that
    // write here. Listeners added after construction would miss it.
    std::vector<std::string> log;
    HudLayer layer(800, 480, [&] {
        auto root = HudSprite::create();
        auto child = HudQuad::create(1, 1);
        root->addChild(child);
        root->addEventListener(HudObject::ADDED_TO_STAGE, [&](Event&) { log.push_back("root"); });
        child->addEventListener(HudObject::ADDED_TO_STAGE, [&](Event&) { log.push_back("child"); });
        return root;
    });
    EXPECT_EQ(log, (std::vector<std::string>{"root", "child"}));
}
