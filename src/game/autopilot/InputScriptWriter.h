#pragma once
#include <string>

// Writes what a driver did as a driving script ("TICK up|down|left|right on|off", "TICK reset"):
// each key change once, at the game tick it was made for, so replaying the script sets the
// same flags before the same ticks.
class InputScriptWriter {
public:
    struct Keys {
        bool up = false, down = false, left = false, right = false;
        bool operator==(const Keys&) const = default;
    };

    // The keys held for `tick`; ticks must not go backwards.
    void keys(int tick, const Keys& k);
    void reset(int tick);
    std::string text() const { return _body; }
    const Keys& current() const { return _keys; }

private:
    void key(int tick, const char* name, bool was, bool now);

    Keys _keys;
    std::string _body;
};
