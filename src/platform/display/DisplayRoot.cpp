/*
 * Each pointer call turns a stage position into a hit, swaps the hit's raw pointer for an owning
 * one, updates the hover and then sends mouse events. The hover and press targets are kept between
 * calls as weak pointers, so neither keeps an object alive. A release is judged against the state
 * its press left behind, which decides on a click or a swipe.
 */
#include "platform/display/DisplayRoot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/MouseEvent.h"
#include "platform/display/TransformGestureEvent.h"

namespace plat {

DisplayRoot::DisplayRoot(double w, double h) : stageWidth_(w), stageHeight_(h) {}

DisplayObject::Hit DisplayRoot::hitAt(double x, double y) {
    double lx, ly;
    globalToLocal(x, y, &lx, &ly);
    Hit h = hitTestLocal(lx, ly);
    return h;
}

bool DisplayRoot::consumes(const Hit& h) const {
    return h.target && h.target != this && !h.target->backgroundHitArea();
}

// Falls back to the root when nothing was hit or the hit object is not owned by a shared_ptr. The
// result is null only when the root itself has no such owner, and send then does nothing.
DisplayObjectPtr DisplayRoot::targetPtr(const Hit& h) {
    if (h.target) {
        if (auto p = h.target->weak_from_this().lock()) return p;
    }
    return weak_from_this().lock();
}

void DisplayRoot::send(const DisplayObjectPtr& target, const char* type, bool bubbles, double x, double y) {
    if (!target) return;
    MouseEvent e(type, bubbles, x, y);
    target->dispatchEvent(e);
}

// Out and roll-out events go out before over and roll-over. With siblings B and C in A, moving
// from B to C rolls out of B and over C, while A gets neither because it is in both chains.
void DisplayRoot::updateHover(const DisplayObjectPtr& target, double x, double y) {
    DisplayObjectPtr old = hover_.lock();
    if (old == target) return;
    // Stored before any handler runs, so a nested pointer call from a handler compares against the
    // new target.
    hover_ = target;
    // Roll events go to the objects the pointer left or entered, not to the ones it stays over.
    auto chainOf = [](DisplayObject* o) {
        std::vector<DisplayObjectPtr> chain;
        for (; o; o = o->parent())
            if (auto p = o->weak_from_this().lock()) chain.push_back(p);
        return chain;
    };
    // Both chains are taken before the first event and own their objects, so handlers may move or
    // drop nodes without changing who is told.
    std::vector<DisplayObjectPtr> oldChain = chainOf(old.get()), newChain = chainOf(target.get());
    auto inChain = [](const std::vector<DisplayObjectPtr>& c, const DisplayObjectPtr& o) {
        return std::find(c.begin(), c.end(), o) != c.end();
    };
    if (old) {
        send(old, MouseEvent::MOUSE_OUT, true, x, y);
        for (auto& o : oldChain)
            if (!inChain(newChain, o)) send(o, MouseEvent::ROLL_OUT, false, x, y);
    }
    if (target) {
        send(target, MouseEvent::MOUSE_OVER, true, x, y);
        // Walked backwards: roll over reaches the outermost object first, while roll out starts at
        // the innermost.
        for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
            if (!inChain(oldChain, *it)) send(*it, MouseEvent::ROLL_OVER, false, x, y);
    }
}

bool DisplayRoot::pointerDown(double x, double y, bool touch) {
    Hit h = hitAt(x, y);
    // Worked out before any event, since a handler could destroy the object behind the raw pointer
    // in h.
    bool consumed = consumes(h);
    DisplayObjectPtr target = targetPtr(h);
    updateHover(target, x, y);
    pressed_ = target;
    touchPressed_ = touch;
    pressX_ = x;
    pressY_ = y;
    send(target, MouseEvent::MOUSE_DOWN, true, x, y);
    return consumed;
}

bool DisplayRoot::pointerMove(double x, double y) {
    Hit h = hitAt(x, y);
    updateHover(targetPtr(h), x, y);
    return consumes(h);
}

bool DisplayRoot::pointerUp(double x, double y, bool touch) {
    Hit h = hitAt(x, y);
    bool consumed = consumes(h);
    DisplayObjectPtr target = targetPtr(h);
    DisplayObjectPtr pressed = pressed_.lock();
    // Cleared before the events go out, so one press gives at most one click.
    pressed_.reset();
    send(target, MouseEvent::MOUSE_UP, true, x, y);
    // A click needs the press and the release on the same object, still on stage.
    if (pressed && pressed == target && target->stage() == this) send(target, MouseEvent::CLICK, true, x, y);
    // Both the press and the release must be touches, and the flag is read before the next line
    // clears it.
    bool swipe = gestureMode_ && touch && touchPressed_;
    touchPressed_ = false;
    if (swipe) {
        double dx = x - pressX_, dy = y - pressY_;
        double ax = std::abs(dx), ay = std::abs(dy);
        if (std::max(ax, ay) >= SWIPE_DISTANCE) {
            // Mostly along one axis: the other offset is 0.
            int ox = ax >= ay / 2 ? (dx < 0 ? -1 : 1) : 0;
            // For 50 right and 10 down the offsets are (1, 0). For 50 right and 30 up neither axis
            // is more than twice the other, so both stay: (1, -1).
            int oy = ay >= ax / 2 ? (dy < 0 ? -1 : 1) : 0;
            if (ax > 2 * ay) oy = 0;
            if (ay > 2 * ax) ox = 0;
            // If the pressed object is gone or has left this stage, the root gets the swipe
            // instead.
            DisplayObjectPtr on = pressed && pressed->stage() == this ? pressed : weak_from_this().lock();
            if (on) {
                TransformGestureEvent e(x, y, ox, oy);
                on->dispatchEvent(e);
            }
        }
    }
    return consumed;
}

void DisplayRoot::renderAll(Renderer& r, const Matrix2D& view) { render(r, view, ColorTransform{}); }

} // namespace plat
