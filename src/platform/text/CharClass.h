#pragma once

namespace plat {

// Character classes the line breaker needs.
bool isLineBreak(char32_t c);   // "\n" or "\r"
bool isBlank(char32_t c);       // spaces a line may end with
bool isWideScript(char32_t c);  // CJK ideographs, kana, hangul, full-width forms: break between any two
bool noBreakBefore(char32_t c); // closing punctuation that must stay with the character before it
bool noBreakAfter(char32_t c);  // opening punctuation that must stay with the character after it

} // namespace plat
