#pragma once
#include <functional>
#include <memory>

namespace plat {
class DisplayObject;
}

// How the publisher's dialogs come and go: centred horizontally just above the screen, slid to
// the vertical centre in 0.5 s with an elastic in-out ease; slid back above the screen in 0.5 s
// with the default quadratic ease-out. Without a tweener the move is immediate.
class DialogSlide {
public:
    static constexpr double SECONDS = 0.5;
    static void in(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done);
    static void out(const std::shared_ptr<plat::DisplayObject>& dialog, std::function<void()> done);
};
