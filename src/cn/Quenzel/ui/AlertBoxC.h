#pragma once
#include <deque>
#include <memory>

#include "cn/Quenzel/Vrin.h"

class AlertBox;

// The drawn alert, shown on the publisher's layer wherever the native alert is not usable.
// One is on the screen at a time; one asked for meanwhile waits its turn (the same alert as
// the one up or waiting is not asked for twice), so a start-up alert is never lost behind the
// exit prompt. A button answers once the box has slid in; the box slides out, leaves the
// layer, and only then does the button's action run.
class AlertBoxC {
public:
    static void show(const Vrin::Alert& alert);
    // The alert on the screen (sliding in, waiting or sliding out), or null.
    static const std::shared_ptr<AlertBox>& box();
    static size_t waiting();
    static void resetForTests();

private:
    static void present(const Vrin::Alert& alert);
    static void onSlidOut(int button);
};
