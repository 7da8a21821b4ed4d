/*
 * Reads a driving script line by line into commands whose ticks never decrease, an order lastTick
 * relies on. The first bad line ends the reading, and the list is then empty, so a caller gets
 * either the whole script or nothing of it.
 */
#include "game/DriveInputs.h"

#include <charconv>

#include "platform/core/SafeText.h"
#include "platform/core/ScriptLines.h"

bool DriveInputs::parse(const std::string& text, std::string* error) {
    _commands.clear();
    plat::ScriptLines lines(text);
    const plat::ScriptLines::Line* line = nullptr;
    // Reads the current line through the captured pointer, so it may be called only inside the
    // loop, while line is set.
    auto bad = [&](const std::string& why) {
        if (error) *error = "input line " + std::to_string(line->number) + ": " + why + ": " + plat::SafeText::quote(line->text);
        _commands.clear();
        return false;
    };
    while ((line = lines.next())) {
        const std::vector<std::string>& w = line->words;
        Command c;
        c.line = line->number;
        const std::string& t = w[0];
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), c.tick);
        // All of the word must be used up: "12x" stops at the x and is refused, while "-5" parses
        // and falls to the sign test.
        if (ec != std::errc() || end != t.data() + t.size() || c.tick < 0) return bad("the tick is not a whole number from 0");
        // Equal ticks are allowed, so several keys can change on one tick, in file order.
        if (!_commands.empty() && c.tick < _commands.back().tick) return bad("the tick goes backwards");
        // The word count decides the form first: "120 reset" is a reset, but "120 reset on" is
        // read as a key line and fails on the unknown key "reset".
        if (w.size() == 2 && w[1] == "reset") {
            c.action = Action::Reset;
        } else if (w.size() == 3) {
            if (w[1] == "up") c.action = Action::Up;
            else if (w[1] == "down") c.action = Action::Down;
            else if (w[1] == "left") c.action = Action::Left;
            else if (w[1] == "right") c.action = Action::Right;
            else return bad("unknown key " + plat::SafeText::quote(w[1], 40));
            if (w[2] == "on") c.on = true;
            else if (w[2] == "off") c.on = false;
            else return bad("expected on or off");
        } else {
            return bad("expected \"TICK up|down|left|right on|off\" or \"TICK reset\"");
        }
        _commands.push_back(c);
    }
    // A script without any command also succeeds and leaves the list empty.
    return true;
}
