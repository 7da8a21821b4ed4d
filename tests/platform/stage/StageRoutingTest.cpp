/*
 * Checks which side receives a touch when the classic list lies over a HUD layer. Pointer events
 * go straight into StageFrame::pointer(), so neither an application nor graphics are set up.
 * Routing builds the scene, and its listeners record what the HUD and the classic layer hear. The
 * expected rule is that the Down event settles the route and that Move and Up follow it, wherever
 * they land.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudTouchEvent.h"
#include "platform/stage/StageFrame.h"

using namespace plat;

namespace {
// The rectangle is drawn at the object's own origin and then moved into place. A fill with alpha 0
// is invisible but can still be hit, which the background layer below depends on.
std::shared_ptr<Sprite> fill(double x, double y, double w, double h, double alpha) {
    auto s = Sprite::create();
    s->graphics().beginFill(0, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// A frame with a screen-sized classic layer (a background hit area) holding a button, and a HUD
// layer whose full-screen quad counts the touches that reach it.
struct Routing {
    StageFrame frame{800, 480};
    std::shared_ptr<Sprite> layer = fill(0, 0, 800, 480, 0);
    // Covers 10 to 60 both ways, so a press at (20, 20) hits it and one at (400, 300) hits only
    // the layer behind it.
    std::shared_ptr<Sprite> button = fill(10, 10, 50, 50, 1);
    std::shared_ptr<HudLayer> hud;
    std::vector<TouchPhase> hudPhases;
    int classicDowns = 0;

    Routing() {
        layer->setBackgroundHitArea(true);
        layer->addChild(button);
        frame.classic()->addChild(layer);
        // The listeners keep a pointer to this Routing, so it must stay where it was built; the
        // tests hold it as a local variable.
        layer->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event&) { ++classicDowns; });
        hud = std::make_shared<HudLayer>(800, 480, [] {
            auto root = HudSprite::create();
            root->addChild(HudQuad::create(800, 480));
            return root;
        });
        hud->root()->addEventListener(HudTouchEvent::TOUCH, [this](Event& e) {
            auto* t = static_cast<HudTouchEvent*>(&e);
            hudPhases.push_back(t->touches().front().phase);
        });
        frame.setHudLayer(hud);
    }
    // Sends one whole touch as three events, so a HUD that gets it records three phases and one
    // that does not records none.
    void press(float x, float y, float toX, float toY) {
        frame.pointer({PointerEvent::Phase::Down, x, y, 1, true});
        frame.pointer({PointerEvent::Phase::Move, toX, toY, 1, true});
        frame.pointer({PointerEvent::Phase::Up, toX, toY, 1, true});
    }
};
} // namespace

TEST(StageRouting, ClassicObjectsConsumeBackgroundsPassOn) {
    struct Case {
        const char* what;
        float x, y;
        std::function<void(Routing&)> setup;
        size_t hudEvents;
    };
    const Case cases[] = {
        {"interactive classic object", 20, 20, nullptr, 0},
        {"background hit area only", 400, 300, nullptr, 3},
        {"nothing classic at all", 400, 300, [](Routing& r) { r.frame.classic()->removeChild(r.layer); }, 3},
        {"popup sheet over everything", 400, 300, [](Routing& r) { r.frame.classic()->addChild(fill(0, 0, 800, 480, 0.4)); }, 0},
        {"disabled overlay over the background", 400, 300,
         [](Routing& r) {
             // Opaque and covering the whole screen, but with the mouse disabled for itself and
             // its children it is passed over, and the hit falls to the background layer beneath.
             auto gauge = fill(0, 0, 800, 480, 1);
             gauge->setMouseEnabled(false);
             gauge->setMouseChildren(false);
             r.frame.classic()->addChild(gauge);
         },
         3},
    };
    for (const Case& c : cases) {
        // A new scene for each case, since the setups change it for good.
        Routing r;
        if (c.setup) c.setup(r);
        r.press(c.x, c.y, c.x + 5, c.y);
        EXPECT_EQ(r.hudPhases.size(), c.hudEvents) << c.what;
    }
}

TEST(StageRouting, ATouchKeepsItsRouteWhereverItMoves) {
    Routing r;
    // Begins on the background, slides over the classic button: the HUD keeps getting it.
    r.press(400, 300, 20, 20);
    EXPECT_EQ(r.hudPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_EQ(r.classicDowns, 1); // the classic layer heard its own press too
    // The phases pile up within one Routing, so those of the first touch have to go before the
    // second is checked.
    r.hudPhases.clear();
    // Begins on the button, slides onto the background: never reaches the HUD.
    r.press(20, 20, 400, 300);
    EXPECT_TRUE(r.hudPhases.empty());
}

TEST(StageRouting, DroppedHudLayerIsNotTouched) {
    Routing r;
    r.frame.pointer({PointerEvent::Phase::Down, 400, 300, 1, true});
    // This was the last owner, so the layer is destroyed here. The frame still has a touch routed
    // to it and must take the next two events without it.
    r.hud.reset(); // its owner ends the run mid-touch
    r.frame.pointer({PointerEvent::Phase::Move, 410, 300, 1, true});
    r.frame.pointer({PointerEvent::Phase::Up, 410, 300, 1, true});
    EXPECT_EQ(r.frame.hudLayer(), nullptr);
}
