/*
 * Sorts code points into the classes that line wrapping asks about, by plain comparisons, block
 * ranges and searches in short literals, with no state kept.
 */
#include "platform/text/CharClass.h"

#include <string_view>

namespace plat {

bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// 0x3000 is the ideographic space. The no-break space U+00A0 is left out, so it does not count as
// a place to wrap.
bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool isWideScript(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)    // radicals, CJK punctuation, kana, ideographs
        || (c >= 0xAC00 && c <= 0xD7AF)    // hangul
        || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
        || (c >= 0xFE30 && c <= 0xFE4F)    // compatibility forms
        || (c >= 0xFF00 && c <= 0xFFEF)    // full-width forms
        || (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

// The long vowel mark U+30FC is listed too, which keeps it with its kana.
bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view closing =
        U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\u300B\u300D\u300F\u3011"
        U"\u3009\u201D\u2019\uFF3D\uFF5D\u2026\u30FC\uFF05";
    return closing.find(c) != std::u32string_view::npos;
}

bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view opening =
        U"([{\uFF08\u300A\u300C\u300E\u3010\u3008\u201C\u2018\uFF3B\uFF5B";
    return opening.find(c) != std::u32string_view::npos;
}

} // namespace plat
