#pragma once
#include <string>

#include "platform/core/Signal.h"

// The notices of a loader: "complete" when everything it was asked for is there, and "failed"
// with the reason when it cannot get there, so that whoever waits is not left waiting silently.
class LoadNotifier {
public:
    plat::Signal<> complete;
    plat::Signal<const std::string&> failed;
};
