#pragma once
#include <set>
#include <string>

#include "platform/core/InputEvents.h"
#include "platform/core/Signal.h"

namespace plat {
class Application;
}

// Keyboard state for driving from a desktop keyboard: which key codes are held down.
// Emptied whenever the application gains or loses focus, so no key stays stuck.
class Key {
public:
    static constexpr int A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73, J = 74, K = 75, L = 76,
                         M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82, S = 83, T = 84, U = 85, V = 86, W = 87, X = 88,
                         Y = 89, Z = 90;
    static constexpr int ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53, SIX = 54, SEVEN = 55, EIGHT = 56,
                         NINE = 57;
    static constexpr int NUMPAD_0 = 96, NUMPAD_1 = 97, NUMPAD_2 = 98, NUMPAD_3 = 99, NUMPAD_4 = 100, NUMPAD_5 = 101,
                         NUMPAD_6 = 102, NUMPAD_7 = 103, NUMPAD_8 = 104, NUMPAD_9 = 105;
    static constexpr int NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_ENTER = 108, NUMPAD_SUBTRACT = 109,
                         NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111;
    static constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118, F8 = 119, F9 = 120,
                         F10 = 121, F11 = 122, F12 = 123, F13 = 124, F14 = 125, F15 = 126;
    static constexpr int BACKSPACE = 8, TAB = 9, CLEAR = 12, ENTER = 13, SHIFT = 16, CONTROL = 17, ALT = 18,
                         CAPS_LOCK = 20, ESC = 27, SPACE = 32;
    static constexpr int PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
    static constexpr int INSERT = 45, DELETE = 46, HELP = 47, NUM_LOCK = 144;
    static constexpr int COLON = 186, EQUALS = 187, UNDERSCORE = 189, QUESTION_MARK = 191, TILDE = 192;
    static constexpr int OPEN_BRACKET = 219, BACKWARD_SLASH = 220, CLOSED_BRACKET = 221, QUOTES = 222;

    // The first call subscribes to the application's key events and focus changes; later
    // calls do nothing.
    static void initialize(plat::Application& app);
    // The same from the two signals themselves.
    static void initialize(plat::Signal<const plat::KeyEvent&>& keyEvents, plat::Signal<bool>& activation);
    static bool isInitialized() { return initialized_; }

    // True while the key is held. Throws std::logic_error before initialize().
    static bool isDown(int code);
    static void keyPressed(int code);
    static void keyReleased(int code);
    static void clearKeys();
    static plat::Application* getStage() { return stage_; }
    // Every held code followed by ",".
    static std::string getKeysDownString();

    // Unsubscribes and forgets everything: each test starts clean.
    static void resetForTests();

private:
    static inline bool initialized_ = false;
    static inline plat::Application* stage_ = nullptr;
    static inline std::set<int> keysDown_;
    static inline plat::Connection keyConnection_;
    static inline plat::Connection focusConnection_;
};
