/*
 * Signal handlers keep one static set of held codes: a key event inserts or erases its code, and a
 * focus change empties the set. isDown answers from that set, so one of the initialize overloads
 * has to run first.
 */
#include "util/misc/Key.h"

#include <stdexcept>

#include "platform/core/Application.h"

void Key::initialize(plat::Application& app) {
    if (initialized_) return;
    initialize(app.keyEvent, app.activation);
    // Only this overload sets stage_; after the signal overload getStage() returns null.
    stage_ = &app;
}

void Key::initialize(plat::Signal<const plat::KeyEvent&>& keyEvents, plat::Signal<bool>& activation) {
    if (initialized_) return;
    keyConnection_ = keyEvents.scoped([](const plat::KeyEvent& e) {
        if (e.down)
            keyPressed(e.code);
        else
            keyReleased(e.code);
    });
    focusConnection_ = activation.scoped([](bool) { clearKeys(); });
    initialized_ = true;
}

bool Key::isDown(int code) {
    if (!initialized_) throw std::logic_error("Key class has yet been initialized.");
    return keysDown_.count(code) != 0;
}

void Key::keyPressed(int code) { keysDown_.insert(code); }

void Key::keyReleased(int code) { keysDown_.erase(code); }

void Key::clearKeys() { keysDown_.clear(); }

std::string Key::getKeysDownString() {
    std::string out;
    // The set is ordered, so codes come out ascending: holding 65 and 37 gives "37,65,".
    for (int code : keysDown_) out += std::to_string(code) + ",";
    return out;
}

void Key::resetForTests() {
    keyConnection_.reset();
    focusConnection_.reset();
    keysDown_.clear();
    stage_ = nullptr;
    initialized_ = false;
}
