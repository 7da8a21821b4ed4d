#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/InputEvents.h"
#include "platform/core/Signal.h"

namespace plat {
class DisplayObjectContainer;
class Scheduler;
class Tweener;
} // namespace plat

// What the publisher's facade needs of the stage that it starts the game on: the display
// list it draws over, the screen size, the frame, key and activation events, the timers and
// tweens it runs on, and the application's own folder. The game's entry fills it from the
// running application; tests fill it with their own pieces.
struct VrinStage {
    plat::DisplayObjectContainer* root = nullptr; // the classic display list
    double width = 0, height = 0;                 // the full screen in pixels
    plat::Scheduler* scheduler = nullptr;
    plat::Tweener* tweener = nullptr;
    plat::Signal<>* enterFrame = nullptr;
    plat::Signal<const plat::KeyEvent&>* keys = nullptr;
    plat::Signal<bool>* activation = nullptr; // true: back in the foreground
    std::function<void(uint32_t rgb)> setBackgroundColor;
    // The stage's scale mode ("noScale", "showAll", "exactFit", "noBorder"); absent: none to keep.
    std::function<std::string()> scaleMode;
    std::function<void(const std::string&)> setScaleMode;
    std::string appDir; // where the channel file and the application descriptor are packaged
};
