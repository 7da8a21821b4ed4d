/*
 * Makes text fit to show in a message, and splits text into lines. quote walks the bytes once,
 * copying printable characters and escaping the rest, and asks utf8Length whether a byte from 0x80
 * up begins a valid character. lines works apart from both and returns views into the caller's
 * text, which must outlive them.
 */
#include "platform/core/SafeText.h"

#include <cstdio>

namespace plat {

namespace {

// Length of the valid UTF-8 sequence of a printable character at s[i], or 0.
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong forms, and F5 up would pass U+10FFFF. For the bytes C3
    // A9, cp starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates, beyond U+10FFFF, and the C1 controls are not printable text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF) ||
        (cp >= 0x80 && cp < 0xA0))
        return 0;
    return n;
}

} // namespace

std::string SafeText::quote(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    size_t i = 0;
    // maxBytes counts bytes read, not written: an escaped byte such as 0x01 takes four characters
    // in out.
    while (i < text.size() && i < maxBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n", ++i;
        } else if (c == '\r') {
            out += "\\r", ++i;
        } else if (c == '\t') {
            out += "\\t", ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (const size_t n = c >= 0x80 ? utf8Length(text, i) : 0; n > 0 && i + n <= maxBytes) {
            out.append(text.substr(i, n));
            i += n;
        } else if (n > 0) {
            break; // a character cut by the limit is left out whole
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        }
    }
    out += '"';
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::vector<std::string_view> SafeText::lines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) {
            out.push_back(text.substr(from));
            break;
        }
        out.push_back(text.substr(from, end - from));
        // "\r\n" is stepped over as one end, so it gives no empty line between; a text ending in a
        // line end gives no empty last line either.
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return out;
}

} // namespace plat
