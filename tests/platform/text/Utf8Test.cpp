/*
 * Feeds byte strings to the decoder and compares the code points that come back, then sends one
 * text through the encoder and decoder together. The table mixes well-formed input with broken
 * input.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesCodePoints) {
    EXPECT_EQ(plat::decodeUtf8(GetParam().bytes), GetParam().expected);
}

// Literals such as "\xE6\xAF" "A" are split because a hex escape swallows the hex digits after it,
// and A is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"ascii", "GOAL!", U"GOAL!"},
                      DecodeCase{"chinese", "\xE6\xAF\x8F\xE6\x97\xA5", U"\u6BCF\u65E5"},
                      DecodeCase{"fourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      // A broken sequence becomes one replacement and the next character survives.
                      DecodeCase{"truncated", "\xE6\xAF" "A", U"\uFFFDA"},
                      DecodeCase{"truncatedAtEnd", "A\xE6", U"A\uFFFD"},
                      DecodeCase{"strayContinuation", "\x80" "A", U"\uFFFDA"},
                      DecodeCase{"overlong", "\xC0\xAF", U"\uFFFD"},
                      DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD"},
                      DecodeCase{"beyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, EncodeRoundTrips) {
    // U+00E9 takes two bytes in UTF-8, a valid length the decode table above does not cover.
    const std::u32string text = U"3D\u5C9A\u6E0A\u9A70\u9A8B \U0001F600 \u00E9";
    EXPECT_EQ(plat::decodeUtf8(plat::encodeUtf8(text)), text);
}

} // namespace
