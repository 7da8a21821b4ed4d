#pragma once
#include <string>
#include <vector>

// A driving script: lines "TICK up|down|left|right on|off" and "TICK reset", in game ticks
// from the start signal; '#' starts a comment, blank lines are skipped. The vehicle drives
// with a key from the tick of its line on; a reset acts before the tick of its line.
class DriveInputs {
public:
    enum class Action { Up, Down, Left, Right, Reset };
    struct Command {
        int tick = 0;
        Action action = Action::Up;
        bool on = false; // for the keys
        int line = 0;
    };

    // False with *error naming the line for anything else. Commands are kept in file order;
    // ticks may not go backwards.
    bool parse(const std::string& text, std::string* error);
    const std::vector<Command>& commands() const { return _commands; }
    int lastTick() const { return _commands.empty() ? 0 : _commands.back().tick; }

private:
    std::vector<Command> _commands;
};
