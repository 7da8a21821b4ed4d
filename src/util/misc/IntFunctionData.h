#pragma once
#include <functional>

// One pending delayed call of the frame updater.
struct IntFunctionData {
    int i = 0;                  // passes counted since the request
    int j = 0;                  // the requested delay in passes
    std::function<void()> f;    // the call
    const void* owner = nullptr; // who booked it, so an owner can cancel its calls when it goes
};
