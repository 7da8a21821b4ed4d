#pragma once
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

// The presentation the publisher's drawn dialogs share: placed centred just above the screen,
// slid to its vertical centre in 0.5 s with an elastic in-out ease, and slid back above it in
// 0.5 s with a quadratic ease-out. A new slide of the same dialog replaces a running one.
class DialogSlide {
public:
    static constexpr double SECONDS = 0.5;
    // Centres the dialog horizontally just above the top edge of the screen.
    static void placeAbove(plat::DisplayObject& dialog);
    static void slideIn(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done);
    static void slideOut(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done);
};
