/*
 * Maps SDL keycodes and the key names of input scripts to the runtime's codes. The two functions
 * share no state and both answer 0 for a key they don't know; InputScript::parse turns that 0 into
 * an error about the name. Runs of neighbouring codes are mapped by offset and the rest one by
 * one. The names reach fewer keys than the SDL codes, with no keypad or punctuation.
 */
#include "platform/core/KeyCodes.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace plat {

int keyCodeFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return key::A + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return key::ZERO + (k - SDLK_0);
    // SDL places keypad 0 after keypad 9, so 1 to 9 go by offset and 0 has its own case below:
    // SDLK_KP_5 gives 96 + 1 + 4 = 101.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return key::NUMPAD_0 + 1 + (k - SDLK_KP_1);
    if (k >= SDLK_F1 && k <= SDLK_F12) return key::F1 + (k - SDLK_F1);
    // SDL's F13 does not follow F12 directly, so this run starts again 12 codes after F1: SDLK_F13
    // gives 112 + 12 = 124.
    if (k >= SDLK_F13 && k <= SDLK_F15) return key::F1 + 12 + (k - SDLK_F13);
    switch (k) {
    case SDLK_KP_0: return key::NUMPAD_0;
    case SDLK_KP_MULTIPLY: return key::NUMPAD_MULTIPLY;
    case SDLK_KP_PLUS: return key::NUMPAD_ADD;
    case SDLK_KP_ENTER: return key::NUMPAD_ENTER;
    case SDLK_KP_MINUS: return key::NUMPAD_SUBTRACT;
    case SDLK_KP_PERIOD: return key::NUMPAD_DECIMAL;
    case SDLK_KP_DIVIDE: return key::NUMPAD_DIVIDE;
    case SDLK_BACKSPACE: return key::BACKSPACE;
    case SDLK_TAB: return key::TAB;
    case SDLK_CLEAR: return key::CLEAR;
    case SDLK_RETURN: return key::ENTER;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return key::SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return key::CONTROL;
    case SDLK_LALT: case SDLK_RALT: return key::ALT;
    case SDLK_CAPSLOCK: return key::CAPS_LOCK;
    case SDLK_ESCAPE: return key::ESC;
    case SDLK_SPACE: return key::SPACE;
    case SDLK_PAGEUP: return key::PAGE_UP;
    case SDLK_PAGEDOWN: return key::PAGE_DOWN;
    case SDLK_END: return key::END;
    case SDLK_HOME: return key::HOME;
    case SDLK_LEFT: return key::LEFT;
    case SDLK_UP: return key::UP;
    case SDLK_RIGHT: return key::RIGHT;
    case SDLK_DOWN: return key::DOWN;
    case SDLK_INSERT: return key::INSERT;
    case SDLK_DELETE: return key::DELETE_;
    case SDLK_HELP: return key::HELP;
    case SDLK_NUMLOCKCLEAR: return key::NUM_LOCK;
    // Some constants are named after the shifted character of the key: semicolon gives COLON,
    // minus gives UNDERSCORE and slash gives QUESTION_MARK.
    case SDLK_SEMICOLON: return key::COLON;
    case SDLK_EQUALS: return key::EQUALS;
    case SDLK_MINUS: return key::UNDERSCORE;
    case SDLK_SLASH: return key::QUESTION_MARK;
    case SDLK_BACKQUOTE: return key::TILDE;
    case SDLK_LEFTBRACKET: return key::OPEN_BRACKET;
    case SDLK_BACKSLASH: return key::BACKWARD_SLASH;
    case SDLK_RIGHTBRACKET: return key::CLOSED_BRACKET;
    case SDLK_QUOTE: return key::QUOTES;
    case SDLK_AC_BACK: return key::BACK;
    default: return 0;
    }
}

int keyCodeFromName(const std::string& name) {
    if (name.empty()) return 0;
    std::string n = name;
    // The unsigned char parameter matters: std::tolower is undefined for most negative values a
    // plain char can hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return key::A + (n[0] - 'a');
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return key::ZERO + (n[0] - '0');
    if (n.size() >= 2 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), ::isdigit)) {
        // A lone "f" was already taken as a letter above. "F5" gives 112 + 5 - 1 = 116; "F0" and
        // "F16" give 0.
        int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 15) return key::F1 + f - 1;
        return 0;
    }
    static const std::map<std::string, int> names = {
        {"up", key::UP},       {"down", key::DOWN},   {"left", key::LEFT},     {"right", key::RIGHT},
        {"space", key::SPACE}, {"enter", key::ENTER}, {"return", key::ENTER},  {"escape", key::ESC},
        {"esc", key::ESC},     {"tab", key::TAB},     {"shift", key::SHIFT},   {"control", key::CONTROL},
        {"ctrl", key::CONTROL}, {"alt", key::ALT},    {"backspace", key::BACKSPACE}, {"back", key::BACK},
    };
    auto it = names.find(n);
    return it == names.end() ? 0 : it->second;
}

} // namespace plat
