#pragma once
#include <string>

// SHA-1 of a text's characters: each UTF-16 code unit of the (UTF-8) text gives its low byte.
// For texts of characters below 256 that is the standard SHA-1 of their Latin-1 bytes.
class SHA1 {
public:
    // 40 lower-case hexadecimal digits.
    static std::string hex_sha1(const std::string& s);
};
