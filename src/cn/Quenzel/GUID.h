#pragma once
#include <string>

// Random identifiers in the 8-4-4-4-12 layout of a GUID (upper-case hexadecimal, no version
// or variant digits), made from a SHA-1 digest of the time and a random number.
class GUID {
public:
    static std::string create(const std::string& salt = "");
    // The hash input for a time (ms since the epoch) and a random number in [0, 1).
    static std::string hashInput(double timeMs, double random, const std::string& salt = "");
    // The first 32 characters of s as groups of 8, 4, 4, 4 and 12 joined by "-"; shorter
    // texts give shorter (or empty) groups.
    static std::string sha1ToGUID(const std::string& s);
};
