#pragma once
#include <string>

// Texts that screens write for the record: course, vehicle caption, medal, clock.
class DataUDefine {
public:
    static inline std::string levelName = "-";
    static inline std::string carName = "-";
    static inline std::string medalName = "-";
    static inline std::string runTime = "-";
};
