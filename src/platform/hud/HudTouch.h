#pragma once
#include <cstdint>
#include <memory>

namespace plat {

class HudObject;

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse) on the HUD layer, from the moment it touches until it lifts.
// Its target is the object on which it began, for its whole life.
struct HudTouch {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    std::weak_ptr<HudObject> target;

    // The position in the space of the given object (null: the stage).
    void getLocation(const HudObject* space, double* x, double* y) const;
    // True when the touch's target is the object or lies inside it.
    bool isTouching(const HudObject* o) const;
};

} // namespace plat
