/*
 * Tells where a touch lies and which object it concerns, by climbing from the touch's target
 * through its parents.
 */
#include "platform/hud/HudTouchEvent.h"

#include "platform/hud/HudSprite.h"

namespace plat {

void HudTouch::getLocation(const HudObject* space, double* x, double* y) const {
    if (!space) {
        *x = globalX;
        *y = globalY;
        return;
    }
    space->globalToLocal(globalX, globalY, x, y);
}

bool HudTouch::isTouching(const HudObject* o) const {
    auto t = target.lock();
    // A target that no longer exists locks to null, so the loop is skipped and the answer is
    // false.
    for (const HudObject* p = t.get(); p; p = p->parent())
        if (p == o) return true;
    return false;
}

const HudTouch* HudTouchEvent::getTouch(const HudObject* target, const TouchPhase* phase) const {
    for (auto& t : touches_) {
        if (phase && t.phase != *phase) continue;
        if (t.isTouching(target)) return &t;
    }
    return nullptr;
}

} // namespace plat
