#include "Mutator.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {
// Values that hostile files carry: absurd, special or malformed numbers, bytes that are not
// UTF-8, markup and JSON fragments, line ends.
using namespace std::literals;
const std::string_view TOKENS[] = {
    "1e308"sv, "-1e308"sv, "1e30"sv, "-1e30"sv, "1e300"sv, "2147483648"sv, "4294967296"sv, "9223372036854775808"sv, "-0"sv, "nan"sv, "inf"sv,
    "-inf"sv, "0x7fffffff"sv, "1e-320"sv, "0"sv, "-1"sv, "99999999"sv, "\xff"sv, "\xc3\x28"sv, "\xe2\x82"sv, "\xed\xa0\x80"sv, "\x00"sv, "\r"sv,
    "\r\n"sv, "\n"sv, "\t"sv, "\""sv, "\\"sv, "<obj>"sv, "</obj>"sv, "<name>"sv, "v "sv, "v 1e300 1e300 0\n"sv, "f 1 2 3\n"sv, "["sv, "]"sv, "{"sv,
    "}"sv, "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["sv, "{\"a\":"sv, "&amp;"sv, "&#0;"sv, "<![CDATA["sv, "%s%n"sv, "../../"sv, ",,,"sv};
} // namespace

std::string Mutator::token() { return std::string(TOKENS[below(std::size(TOKENS))]); }

void Mutator::replaceNumber(std::string& s) {
    // A run of digits (with sign, point and exponent) near a random place becomes a token.
    size_t at = below(s.size());
    size_t start = s.find_first_of("0123456789", at);
    if (start == std::string::npos) start = s.find_first_of("0123456789");
    if (start == std::string::npos) return;
    while (start > 0 && (s[start - 1] == '-' || s[start - 1] == '.' || std::isdigit(static_cast<unsigned char>(s[start - 1]))))
        --start;
    size_t end = start;
    while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == 'e' ||
                              s[end] == '-' || s[end] == '+'))
        ++end;
    s.replace(start, end - start, token());
}

std::string Mutator::mutate(const std::string& input, const std::string& other) {
    std::string s = input;
    const int rounds = 1 + static_cast<int>(below(4));
    for (int r = 0; r < rounds; ++r) {
        switch (below(10)) {
        case 0: // flip a bit
            if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1: // a random byte
            if (!s.empty()) s[below(s.size())] = static_cast<char>(below(256));
            break;
        case 2: // delete a range
            if (!s.empty()) {
                const size_t at = below(s.size());
                s.erase(at, 1 + below(std::min<size_t>(s.size() - at, 64)));
            }
            break;
        case 3: // insert a token
            s.insert(below(s.size() + 1), token());
            break;
        case 4:
        case 5: // an absurd number in place of a number
            replaceNumber(s);
            break;
        case 6: // repeat a range many times
            if (!s.empty()) {
                const size_t at = below(s.size()), n = 1 + below(std::min<size_t>(s.size() - at, 200));
                const std::string piece = s.substr(at, n);
                std::string many;
                for (size_t k = 0, times = 2 + below(200); k < times; ++k) many += piece;
                s.insert(at, many);
            }
            break;
        case 7: // splice in a piece of another input
            if (!other.empty()) {
                const size_t from = below(other.size());
                s.insert(below(s.size() + 1), other.substr(from, 1 + below(std::min<size_t>(other.size() - from, 512))));
            }
            break;
        case 8: // cut the end off
            if (!s.empty()) s.resize(below(s.size()));
            break;
        default: // swap line ends
            for (size_t i = 0; i < s.size(); ++i)
                if (s[i] == '\n' && below(4) == 0) s[i] = '\r';
            break;
        }
    }
    // Keep inputs small enough for many runs a second.
    if (s.size() > (4u << 20)) s.resize(4u << 20);
    return s;
}
