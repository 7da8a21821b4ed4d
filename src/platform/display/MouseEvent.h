#pragma once
#include "platform/display/Event.h"

namespace plat {

// A pointer event of the classic display list; coordinates of the pointer on the stage.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver"; // not bubbling
    static constexpr const char* ROLL_OUT = "rollOut";   // not bubbling

    MouseEvent(std::string type, bool bubbles, double stageX, double stageY)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}

    double stageX;
    double stageY;
};

} // namespace plat
