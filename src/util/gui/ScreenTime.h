#pragma once
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/tween/Tweener.h"

// The clock, timers and tweens the classic screens run on: by default the running
// application's; tests install their own manual clock and scheduler.
class ScreenTime {
public:
    static const plat::Clock& clock();
    static plat::Scheduler& scheduler();
    // The process-wide tweener of the screens; advanced once per frame by update().
    static plat::Tweener& tweener();
    static void update();

    // Uses these from now on (both must outlive their use); drops running tweens.
    static void install(const plat::Clock& clock, plat::Scheduler& scheduler);
    static void reset();
};
