#pragma once
#include <string>

// The trace logger: every trace line of the game goes to stderr with the same prefix.
class Debug {
public:
    static inline bool enabled = true;
    static inline std::string tracePrefix = "Debug.print(): ";
    // colour: six hex digits callers pass for emphasis ("FF3333" failures); not shown on a terminal.
    static void print(const std::string& message, const std::string& colour = "");
    // A plain console line without the prefix; silenced together with the traces.
    static void console(const std::string& message);
};
