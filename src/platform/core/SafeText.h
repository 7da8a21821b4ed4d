#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Text quoted from a file or a command line into a message a player or a log reads: always
// printable and valid UTF-8, and never longer than a line.
class SafeText {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = 80;

    // The text in double quotes: printable characters (UTF-8 included) as they are; quotes,
    // backslashes, control characters and bytes that are not UTF-8 escaped (\", \\, \n, \xNN).
    // A text longer than maxBytes is cut there and followed by "... (N bytes)".
    static std::string quote(std::string_view text, size_t maxBytes = DEFAULT_MAX_BYTES);

    // The lines of a text, ended by "\n", "\r\n" or a lone "\r" (the ends left out).
    static std::vector<std::string_view> lines(std::string_view text);
};

} // namespace plat
