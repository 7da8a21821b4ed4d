#pragma once
#include <string>

// One medal of a course: kind, time limit and the paint it unlocks.
class MedalData {
public:
    static inline const std::string G = "g";
    static inline const std::string S = "s";
    static inline const std::string B = "b";

    MedalData() = default;
    MedalData(std::string type, int time, std::string unlock) : type(std::move(type)), time(time), unlock(std::move(unlock)) {}

    std::string type;   // "g", "s" or "b"
    int time = 0;       // the limit in milliseconds
    std::string unlock; // paint identifier; empty = unlocks nothing

    bool hasUnlock() const { return !unlock.empty(); }
    // The limit as mm:ss, " : " and the medal's name ("medal_" + type in the texts).
    std::string formatMedalValues() const;
};
