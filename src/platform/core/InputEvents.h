#pragma once
#include <cstdint>

namespace plat {

// A key press or release with the runtime's key code (see KeyCodes).
struct KeyEvent {
    int code = 0;
    bool down = false;
};

// One pointer: the mouse acts as a single touch (id 0); real touches carry their own ids.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    float x = 0;
    float y = 0;
    int64_t id = 0;
    bool touch = false; // from a touch screen rather than the mouse
};

} // namespace plat
