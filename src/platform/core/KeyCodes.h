#pragma once
#include <string>

namespace plat {

// The runtime's keyboard codes (letters 65-90, digits 48-57, arrows 37-40, ...).
namespace key {
constexpr int BACKSPACE = 8, TAB = 9, CLEAR = 12, ENTER = 13, SHIFT = 16, CONTROL = 17, ALT = 18, CAPS_LOCK = 20, ESC = 27,
              SPACE = 32;
constexpr int PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;
constexpr int INSERT = 45, DELETE_ = 46, HELP = 47, NUM_LOCK = 144;
constexpr int ZERO = 48, A = 65, Z = 90, NUMPAD_0 = 96, NUMPAD_MULTIPLY = 106, NUMPAD_ADD = 107, NUMPAD_ENTER = 108,
              NUMPAD_SUBTRACT = 109, NUMPAD_DECIMAL = 110, NUMPAD_DIVIDE = 111, F1 = 112, F15 = 126;
constexpr int COLON = 186, EQUALS = 187, UNDERSCORE = 189, QUESTION_MARK = 191, TILDE = 192;
constexpr int OPEN_BRACKET = 219, BACKWARD_SLASH = 220, CLOSED_BRACKET = 221, QUOTES = 222;
// The device's back key (Android).
constexpr int BACK = 16777238;
} // namespace key

// Runtime key code of an SDL keycode; 0 when the key has none.
int keyCodeFromSdl(int sdlKeycode);
// Runtime key code of a name used in input scripts ("Up", "W", "Space", "F1", "7"); 0 when unknown.
int keyCodeFromName(const std::string& name);

} // namespace plat
