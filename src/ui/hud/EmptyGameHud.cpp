/*
 * Answers the game's key queries straight from the keyboard state and opens the popup that reports
 * a broken course.
 */
#include "ui/hud/EmptyGameHud.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "ui/CourseBrokenPopup.h"
#include "util/misc/Key.h"

namespace {
// Before Key is initialised each key reads as not held.
bool held(int code) { return Key::isInitialized() && Key::isDown(code); }
} // namespace

void EmptyGameHud::showCourseBroken(const std::string& message) {
    if (auto* layer = TorvexBrovik::uiLayer()) layer->popUp(std::make_shared<CourseBrokenPopup>(message), false);
}

bool EmptyGameHud::keyUp() const { return held(Key::UP); }
bool EmptyGameHud::keyDown() const { return held(Key::DOWN); }
bool EmptyGameHud::keyLeft() const { return held(Key::LEFT); }
bool EmptyGameHud::keyRight() const { return held(Key::RIGHT); }
