/*
 * Turns the text of an input script into actions sorted by frame and hands them out as the frames
 * come. load reads a file under a size cap and gives its text to parse, which checks the words of
 * each line and stops at the first bad one, so a script is taken whole or not at all. take then
 * walks the sorted list with the cursor next_, which only moves forward, so frames must be asked
 * for in increasing order.
 */
#include "platform/core/InputScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FileBytes.h"
#include "platform/core/KeyCodes.h"
#include "platform/core/SafeText.h"
#include "platform/core/ScriptLines.h"

namespace plat {

namespace {
// std::stol stops at the first character that does not fit, so pos must reach the end: "12x" gives
// 12 with pos 2 of 3 and is refused. It throws on text without a number or out of range, which
// becomes false here with *out left as it was.
bool toLong(const std::string& s, long* out) {
    if (s.empty()) return false;
    size_t pos = 0;
    try {
        long v = std::stol(s, &pos);
        if (pos != s.size()) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}
bool toFloat(const std::string& s, float* out) {
    if (s.empty()) return false;
    size_t pos = 0;
    try {
        float v = std::stof(s, &pos);
        // std::stof also reads "inf" and "nan", which would pass the length test but are no usable
        // position.
        if (pos != s.size() || !std::isfinite(v)) return false;
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& source, std::string* error) {
    InputScript script;
    ScriptLines lines(text);
    const ScriptLines::Line* line = nullptr;
    // Reads line at the time of the call, so it may be used only inside the loop, while line
    // points at the current line.
    auto fail = [&](const std::string& what) -> std::optional<InputScript> {
        if (error) *error = source + ":" + std::to_string(line->number) + ": " + what + ": " + SafeText::quote(line->text);
        return std::nullopt;
    };
    while ((line = lines.next())) {
        const std::vector<std::string>& w = line->words;
        InputAction a;
        a.line = line->number;
        if (!toLong(w[0], &a.frame) || a.frame < 0) return fail("the frame must be a whole number, 0 or more");
        if (w.size() < 2) return fail("missing action");
        const std::string& act = w[1];
        // The word count is tested first, so w[at] and w[at + 1] exist when they are read; for "45
        // tap 400 240" at is 2 and the count must be 4.
        auto needXY = [&](size_t at) -> bool { return w.size() == at + 2 && toFloat(w[at], &a.x) && toFloat(w[at + 1], &a.y); };
        if (act == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) return fail("expected: FRAME key down|up NAME");
            a.kind = w[2] == "down" ? InputAction::Kind::KeyDown : InputAction::Kind::KeyUp;
            a.keyCode = keyCodeFromName(w[3]);
            if (a.keyCode == 0) return fail("unknown key name " + SafeText::quote(w[3], 40));
        } else if (act == "tap") {
            a.kind = InputAction::Kind::Tap;
            if (!needXY(2)) return fail("expected: FRAME tap X Y");
        } else if (act == "touch") {
            if (w.size() < 3) return fail("expected: FRAME touch down|move|up X Y");
            if (w[2] == "down") a.kind = InputAction::Kind::TouchDown;
            else if (w[2] == "move") a.kind = InputAction::Kind::TouchMove;
            else if (w[2] == "up") a.kind = InputAction::Kind::TouchUp;
            else return fail("expected: FRAME touch down|move|up X Y");
            if (!needXY(3)) return fail("expected: FRAME touch " + SafeText::quote(w[2], 40) + " X Y");
        } else if (act == "screenshot") {
            if (w.size() != 3) return fail("expected: FRAME screenshot FILE");
            a.kind = InputAction::Kind::Screenshot;
            a.path = w[2];
        } else if (act == "resize") {
            // The window's new size, as the player dragging its border would give it.
            long rw = 0, rh = 0;
            if (w.size() != 4 || !toLong(w[2], &rw) || !toLong(w[3], &rh) || rw < 1 || rh < 1 || rw > 8192 || rh > 8192)
                return fail("expected: FRAME resize WIDTH HEIGHT (whole pixels, 1 to 8192)");
            a.kind = InputAction::Kind::Resize;
            // A resize has no fields of its own: x carries the width and y the height.
            a.x = static_cast<float>(rw);
            a.y = static_cast<float>(rh);
        } else if (act == "quit") {
            if (w.size() != 2) return fail("expected: FRAME quit");
            a.kind = InputAction::Kind::Quit;
        } else {
            return fail("unknown action " + SafeText::quote(act, 40));
        }
        script.actions_.push_back(a);
    }
    // take relies on this order. The sort is stable so that a key down and up on one frame keep
    // the order of the file.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const InputAction& l, const InputAction& r) { return l.frame < r.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
    // A script is a few kilobytes; a device, a FIFO or a folder is no script.
    constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;
    std::string text, why;
    if (FileBytes::read(path, MAX_SCRIPT_BYTES, &text, &why) != FileBytes::Status::Ok) {
        if (error) *error = "the input script: " + why;
        return std::nullopt;
    }
    return parse(text, path, error);
}

std::vector<InputAction> InputScript::take(long frame) {
    std::vector<InputAction> out;
    // With actions at 30, 45 and 60, a first call of take(45) steps over 30 without returning it,
    // returns 45 and leaves next_ at 60.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        if (actions_[next_].frame == frame) out.push_back(actions_[next_]);
        ++next_;
    }
    return out;
}

} // namespace plat
