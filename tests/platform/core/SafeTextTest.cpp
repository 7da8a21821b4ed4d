/*
 * Checks that arbitrary bytes become one quoted, printable and bounded piece of text, and that
 * text is split into lines at LF, CR or CRLF. Valid UTF-8 is kept as it is, while control
 * characters and broken sequences turn into escapes byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/SafeText.h"

using plat::SafeText;

TEST(SafeText, QuotesPrintableTextAndEscapesTheRest) {
    struct Case {
        std::string text;
        // Counts bytes of the source, not characters: the three-byte character after "ab" ends at
        // byte 5, so a limit of 4 drops it whole.
        size_t max;
        std::string quoted;
    } cases[] = {
        {"barrel_1", 80, "\"barrel_1\""},
        {"沙漠边缘", 80, "\"沙漠边缘\""},
        {"a\"b\\c", 80, "\"a\\\"b\\\\c\""},
        {"tab\tline\nret\r", 80, "\"tab\\tline\\nret\\r\""},
        {std::string("nul\0bell\x07", 9), 80, "\"nul\\x00bell\\x07\""},
        {"\xff\xfe", 80, "\"\\xFF\\xFE\""},
        {"\xc3\x28", 80, "\"\\xC3(\""},                 // a lead byte without its follower
        {"\xc0\xaf", 80, "\"\\xC0\\xAF\""},             // an overlong form
        {"\xed\xa0\x80", 80, "\"\\xED\\xA0\\x80\""},    // a surrogate
        {"\xc2\x85", 80, "\"\\xC2\\x85\""},             // a C1 control
        {"\x1b[31mred", 80, "\"\\x1B[31mred\""},
        {"abcdef", 3, "\"abc\"... (6 bytes)"},
        {"ab沙", 4, "\"ab\"... (5 bytes)"},             // a character the limit would cut is left out
        {"", 80, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(SafeText::quote(c.text, c.max), c.quoted);
    }
    EXPECT_LT(SafeText::quote(std::string(10 << 20, 'x')).size(), 120u);
}

// A line end closes a line and does not open another, so "\n" gives one empty line and "" gives
// none. The results are views, so the text must outlive them.
TEST(SafeText, LinesEndAtAnyLineEnd) {
    using V = std::vector<std::string_view>;
    struct Case {
        std::string text;
        V lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},   {"a\r\nb\r\n", {"a", "b"}}, {"a\rb\r", {"a", "b"}}, {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}}, {"a\n\r\nb", {"a", "", "b"}}, {"", {}},            {"\n", {""}},
        {"no end", {"no end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SafeText::quote(c.text));
        EXPECT_EQ(SafeText::lines(c.text), c.lines);
    }
}
