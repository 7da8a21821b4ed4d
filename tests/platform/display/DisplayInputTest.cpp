/*
 * Sends pointer presses, moves and releases into a display root and checks which object receives
 * them and which events follow. The root finds the target under a point, then the event travels
 * from that target up through its parents to the root. Press and release together decide on a
 * click, and in gesture mode a long enough touch drag becomes a swipe. The tests build small trees
 * of filled boxes, so the expected target can be worked out from the coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/TransformGestureEvent.h"

using namespace plat;

namespace {
// The rectangle is drawn from the local origin and then moved by x and y, so children of a box use
// coordinates relative to its corner. The alpha belongs to the fill only; the object's own alpha
// is left alone.
std::shared_ptr<Sprite> box(double x, double y, double w, double h, double alpha, const std::string& name) {
    auto s = Sprite::create();
    s->name = name;
    s->graphics().beginFill(0x000000, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}
// An empty string stands for no target, so objects under test need a name to be told apart from a
// miss.
std::string nameAt(DisplayRoot& root, double x, double y) {
    auto h = root.hitAt(x, y);
    return h.target ? h.target->name : "";
}
} // namespace

// Which object a press lands on, for the rules the screens rely on.
TEST(DisplayInput, HitTestingFollowsShapesAndInputFlags) {
    auto root = DisplayRoot::create();
    root->name = "root";
    auto bg = box(0, 0, 800, 480, 0.0, "bg"); // a transparent full-screen fill still takes input
    root->addChild(bg);
    auto button = box(100, 100, 50, 50, 1, "button");
    auto label = box(10, 10, 20, 20, 1, "label");
    button->addChild(label);
    // The label covers 110 to 130 on both axes. With children switched off, a press at 115,115
    // goes to the button instead of the label.
    button->setMouseChildren(false);
    root->addChild(button);
    auto hidden = box(300, 100, 50, 50, 1, "hidden");
    hidden->setVisible(false);
    root->addChild(hidden);
    auto gauge = box(500, 100, 50, 50, 1, "gauge");
    gauge->setMouseEnabled(false);
    // Both flags are cleared: neither the gauge nor anything inside it can be a target, so the
    // press reaches what lies behind.
    gauge->setMouseChildren(false);
    root->addChild(gauge);
    // Draws nothing itself; it can be hit only through the picture added to it.
    auto holder = Sprite::create();
    holder->name = "holder";
    auto pic = Bitmap::create(std::make_shared<Image>(40, 40, 0xFFFFFFFF));
    pic->setX(600);
    pic->setY(300);
    holder->addChild(pic);
    root->addChild(holder);
    auto round = Sprite::create();
    round->name = "round";
    round->graphics().beginFill(0xFFFFFF);
    // A corner size equal to the sides turns the square into a circle of radius 50. The point
    // 602,102 is local 2,2, about 68 from the centre at 50,50, and so falls through to the
    // background.
    round->graphics().drawRoundRect(0, 0, 100, 100, 100);
    round->setX(600);
    round->setY(100);
    root->addChild(round);

    struct Case {
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {5, 5, "bg"},          // alpha-0 fill
        {115, 115, "button"},  // on the child, but children are not targets
        {140, 140, "button"},  // on the button's own fill
        {320, 120, "bg"},      // the hidden object is skipped
        {520, 120, "bg"},      // a disabled gauge lets the press through
        {610, 310, "holder"},  // a bitmap is no target: its parent takes it
        {602, 102, "bg"},      // outside the rounded corner
        {650, 150, "round"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameAt(*root, c.x, c.y), c.expected) << c.x << "," << c.y;
    // Without the background no object covers 5,5, and the root does not offer itself as the
    // target.
    root->removeChild(bg);
    EXPECT_EQ(root->hitAt(5, 5).target, nullptr);
}

TEST(DisplayInput, EventsBubbleFromTargetToRootAndStop) {
    auto root = DisplayRoot::create();
    auto panel = box(0, 0, 200, 200, 0, "panel");
    auto button = box(10, 10, 50, 50, 1, "button");
    panel->addChild(button);
    root->addChild(panel);
    std::vector<std::string> log;
    for (auto* o : std::vector<DisplayObject*>{root.get(), panel.get(), button.get()}) {
        // The root was given no name in this test, so the log needs a label for it.
        std::string n = o == root.get() ? "root" : o->name;
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            o->addEventListener(type, [&log, n, type](Event& e) {
                // Each entry reads type:listener/target. The part after the slash stays "button"
                // all the way up, since bubbling changes the object that listens but not the
                // target.
                log.push_back(std::string(type) + ":" + n + "/" + e.targetAs<DisplayObject>()->name);
            });
    }
    EXPECT_TRUE(root->pointerDown(20, 20));
    EXPECT_TRUE(root->pointerUp(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:button/button", "mouseDown:panel/button", "mouseDown:root/button",
                                             "mouseUp:button/button", "mouseUp:panel/button", "mouseUp:root/button",
                                             "click:button/button", "click:panel/button", "click:root/button"}));
    log.clear();
    // Added after the logging listener on the same panel. That one still writes its entry, and
    // only the step up to the root is cut off.
    panel->addEventListener(MouseEvent::CLICK, [](Event& e) { e.stopPropagation(); });
    root->pointerDown(20, 20);
    root->pointerUp(20, 20);
    EXPECT_EQ(log.back(), "click:panel/button"); // the root never hears the click
}

TEST(DisplayInput, ClickNeedsPressAndReleaseOnTheSameObject) {
    auto root = DisplayRoot::create();
    auto a = box(0, 0, 50, 50, 1, "a");
    auto b = box(100, 0, 50, 50, 1, "b");
    root->addChild(a);
    root->addChild(b);
    int clicks = 0;
    a->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    b->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
    root->pointerDown(10, 10);
    // Pressed on one box and released on the other: neither of them gets a click.
    root->pointerUp(110, 10);
    EXPECT_EQ(clicks, 0);
    root->pointerDown(110, 10);
    // The release is 10 pixels away from the press in both directions but still on the same box,
    // so it counts as a click.
    root->pointerUp(120, 20);
    EXPECT_EQ(clicks, 1);
}

TEST(DisplayInput, OverAndOutFollowThePointer) {
    auto root = DisplayRoot::create();
    auto button = box(0, 0, 50, 50, 1, "button");
    root->addChild(button);
    std::vector<std::string> log;
    for (const char* t : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
        button->addEventListener(t, [&log, t](Event&) { log.push_back(t); });
    // Entering sends mouseOver before rollOver, and leaving sends mouseOut before rollOut; the log
    // depends on that order.
    root->pointerMove(10, 10);
    root->pointerMove(20, 20); // still over: nothing new
    root->pointerMove(200, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver", "rollOver", "mouseOut", "rollOut"}));
}

TEST(DisplayInput, ListenersRemovedOrDestroyedInsideHandlers) {
    auto root = DisplayRoot::create();
    auto panel = box(0, 0, 100, 100, 1, "panel");
    root->addChild(panel);
    int later = 0;
    uint64_t second = 0;
    // second is captured by reference, as its id exists only after the next line has run.
    panel->addEventListener(MouseEvent::CLICK, [&](Event&) { panel->removeEventListener(second); });
    second = panel->addEventListener(MouseEvent::CLICK, [&](Event&) { ++later; });
    root->pointerDown(10, 10);
    root->pointerUp(10, 10);
    EXPECT_EQ(later, 0); // removed during the walk: not called in it

    // A handler that drops the last reference to its own object: the walk must not touch it after.
    std::weak_ptr<Sprite> weak = panel;
    int rootHeard = 0;
    root->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++rootHeard; });
    panel->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) {
        // Two strong references are known here, the root's child list and the local variable.
        // Taking the panel off the root and resetting the variable leaves the object to whatever
        // the event walk itself holds, and that must be let go once the walk ends.
        root->removeChild(panel);
        panel.reset();
    });
    root->pointerDown(10, 10);
    root->pointerUp(10, 10);
    // Fails if the root keeps the removed panel alive after the release, for example as its
    // remembered press target.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(rootHeard, 1); // it still bubbled to the root it was on when the event began
}

TEST(DisplayInput, BackgroundHitAreasPassPressesOn) {
    auto root = DisplayRoot::create();
    auto layer = box(0, 0, 800, 480, 0, "layer");
    // Presses on the layer's own fill are delivered to it but reported as not consumed, so the
    // caller can pass them on. A child on top of the layer still consumes its press.
    layer->setBackgroundHitArea(true);
    root->addChild(layer);
    auto button = box(10, 10, 50, 50, 1, "button");
    layer->addChild(button);
    int layerDowns = 0;
    layer->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++layerDowns; });
    EXPECT_FALSE(root->pointerDown(400, 300)); // only the background: not consumed
    EXPECT_EQ(layerDowns, 1);                  // ...but its own listeners still hear it
    EXPECT_TRUE(root->pointerDown(20, 20));
    root->removeChild(layer);
    EXPECT_FALSE(root->pointerDown(20, 20)); // nothing at all
}

TEST(DisplayInput, SwipesInGestureModeOnly) {
    struct Case {
        const char* what;
        bool gestures, touch;
        double dx, dy;
        // Expected number of swipes and their direction: -1, 0 or 1 on each axis, not a distance.
        // A drag of -120,10 gives -1,0 because the smaller movement is dropped.
        int swipes, offsetX, offsetY;
    };
    const Case cases[] = {
        {"left swipe", true, true, -120, 10, 1, -1, 0},
        {"right swipe", true, true, 90, -5, 1, 1, 0},
        {"vertical swipe", true, true, 3, 80, 1, 0, 1},
        {"too short", true, true, -30, 0, 0, 0, 0},
        {"touch points mode", false, true, -120, 0, 0, 0, 0},
        {"the mouse never swipes", true, false, -120, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto root = DisplayRoot::create();
        auto page = box(0, 0, 800, 480, 0, "page");
        root->addChild(page);
        root->setGestureMode(c.gestures);
        // 99 is no possible direction, so a handler that never ran cannot pass for one that
        // reported 0.
        int swipes = 0, ox = 99, oy = 99;
        root->addEventListener(TransformGestureEvent::GESTURE_SWIPE, [&](Event& e) {
            // The cast relies on the event type: a listener for the swipe type is handed a gesture
            // event.
            auto& g = static_cast<TransformGestureEvent&>(e);
            ++swipes;
            ox = g.offsetX;
            oy = g.offsetY;
            EXPECT_EQ(e.targetAs<DisplayObject>(), page.get()); // bubbled up from where it began
        });
        // Press, move and release form one full drag. A swipe is expected at 80 pixels and more
        // but not at 30, so the threshold lies between these.
        root->pointerDown(400, 200, c.touch);
        root->pointerMove(400 + c.dx, 200 + c.dy);
        root->pointerUp(400 + c.dx, 200 + c.dy, c.touch);
        EXPECT_EQ(swipes, c.swipes) << c.what;
        // Directions are compared only where a swipe is due; otherwise both values still hold 99.
        if (c.swipes) {
            EXPECT_EQ(ox, c.offsetX) << c.what;
            EXPECT_EQ(oy, c.offsetY) << c.what;
        }
    }
}
