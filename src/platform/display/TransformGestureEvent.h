#pragma once
#include "platform/display/Event.h"

namespace plat {

// A swipe on a touch screen, while the display root is in gesture mode. offsetX is -1 for a
// swipe to the left, +1 to the right, 0 for a vertical one; offsetY likewise (down is +1).
class TransformGestureEvent : public Event {
public:
    static constexpr const char* GESTURE_SWIPE = "gestureSwipe";

    TransformGestureEvent(double stageX, double stageY, int offsetX, int offsetY)
        : Event(GESTURE_SWIPE, true), stageX(stageX), stageY(stageY), offsetX(offsetX), offsetY(offsetY) {}

    double stageX, stageY;
    int offsetX, offsetY;
};

} // namespace plat
