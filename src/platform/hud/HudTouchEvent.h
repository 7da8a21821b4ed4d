#pragma once
#include <vector>

#include "platform/display/Event.h"
#include "platform/hud/HudTouch.h"

namespace plat {

// Delivered to a touch's target and bubbled to its ancestors on every change of the touch.
class HudTouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit HudTouchEvent(std::vector<HudTouch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

    const std::vector<HudTouch>& touches() const { return touches_; }
    // The touch that concerns the object (its target is the object or inside it), optionally only
    // in one phase; null when there is none.
    const HudTouch* getTouch(const HudObject* target, const TouchPhase* phase = nullptr) const;
    const HudTouch* getTouch(const HudObject* target, TouchPhase phase) const { return getTouch(target, &phase); }

private:
    std::vector<HudTouch> touches_;
};

} // namespace plat
