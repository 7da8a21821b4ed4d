/*
 * Tests layout, text boxes and drawing with real scalable font files, mostly through one shared
 * DeviceFonts object. Many expectations are relations, such as wider, fits, or one size more does
 * not fit, or are built from the line metrics the fonts report, which keeps exact glyph widths out
 * of the tests. A layout holds lines that point into a list of glyphs, and the glyphs point back
 * into the source text; lineTexts follows these links to recover what a line shows. Ink bounds and
 * rendered pixels then prove that something is drawn. Tests of missing or unfit font files build
 * their own object on another folder.
 */
#include "platform/text/DeviceFonts.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"

namespace {

using plat::AutoSize;
using plat::DeviceFonts;
using plat::TextAlign;
using plat::TextBoxParams;
using plat::TextFormat;
using plat::TextLayout;

// The object is made on the first call and kept to the end of the process, so the environment
// variable is read just once. An unset variable becomes an empty string, because a std::string
// cannot be made from a null pointer.
DeviceFonts& fonts() {
    static DeviceFonts f([] {
        const char* env = std::getenv("TORVEX_ASSET_DIR");
        return DeviceFonts::defaultSearchDirs(env ? env : "");
    }());
    return f;
}

TextFormat format(float size, bool bold = false) {
    TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = 0xFFFFFF;
    return f;
}

// The text of each laid-out line, from the glyphs' source indices.
std::vector<std::u32string> lineTexts(const TextLayout& l, const std::string& utf8) {
    // sourceIndex counts characters, not bytes, so the text has to be decoded before it can be
    // indexed.
    const std::u32string text = plat::decodeUtf8(utf8);
    std::vector<std::u32string> out;
    for (const auto& line : l.lines) {
        std::u32string s;
        // A line owns no glyphs; it names a run of glyphCount entries starting at firstGlyph in
        // the layout's common list. Blanks dropped at a wrap belong to no line and so are absent
        // from the result.
        for (size_t i = 0; i < line.glyphCount; ++i) s.push_back(text[l.glyphs[line.firstGlyph + i].sourceIndex]);
        out.push_back(s);
    }
    return out;
}

TEST(DeviceFonts, OpensEveryFace) {
    ASSERT_TRUE(fonts().available()) << fonts().error();
    EXPECT_EQ(fonts().error(), "");
}

TEST(DeviceFonts, MissingFontFilesAreReportedAndLayoutStillWorks) {
    DeviceFonts none({"/nonexistent-font-dir"});
    EXPECT_FALSE(none.available());
    EXPECT_NE(none.error().find("DejaVuSans.ttf"), std::string::npos) << none.error();
    const TextLayout l = none.layout("abc\ndef", format(20));
    // Line breaks come from the text alone, so two lines are found even with no face to supply
    // glyphs.
    EXPECT_EQ(l.lines.size(), 2u);
    EXPECT_TRUE(l.glyphs.empty());
    const plat::Image img = none.render(l, 10, 10);
    // Alpha is the top byte of argb, so 0 here means that nothing was drawn at that pixel.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) EXPECT_EQ(img.argb(x, y) >> 24, 0u);
}

// Linux lists the open descriptors of the process in this folder. The iterator's own descriptor is
// counted too, in each call alike, so only the difference between two calls has a meaning.
size_t openFiles() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A FIFO where a font should be is reported and waited on by nobody; a file that is no font is
// reported and left closed.
TEST(DeviceFonts, AFontFileThatIsNoFontIsReportedWithoutWaitingOrLeavingItOpen) {
    TempDir dir("fonts");
    // Opening a FIFO for reading normally blocks until someone writes. The font lookup has to pass
    // over it as if it were absent, which is why the expected message is "not found".
    ASSERT_EQ(mkfifo((dir.path() + "/DejaVuSans.ttf").c_str(), 0600), 0);
    DeviceFonts fifo({dir.path()});
    EXPECT_FALSE(fifo.available());
    EXPECT_NE(fifo.error().find("DejaVuSans.ttf not found"), std::string::npos) << fifo.error();

    // The FIFO must go first: opening it for writing would wait for a reader, and this test has
    // none.
    std::filesystem::remove(dir.path() + "/DejaVuSans.ttf");
    std::ofstream(dir.path() + "/DejaVuSans.ttf") << "not a font";
    // Taken after the stream above has closed its file, so the count covers only descriptors that
    // were open before the faces are tried.
    const size_t before = openFiles();
    {
        DeviceFonts text({dir.path()});
        EXPECT_FALSE(text.available());
        EXPECT_NE(text.error().find("cannot open font"), std::string::npos) << text.error();
    }
    // The object is destroyed at the end of the block, so a descriptor still open now was leaked
    // on the error path.
    EXPECT_EQ(openFiles(), before);
}

// The faces read what they need of their files: the files are not mapped, so a large fallback
// font does not keep every page a lookup touched in memory.
TEST(DeviceFonts, FacesDrawWithoutMappingTheirFiles) {
    // Measuring the ink makes the faces load real glyphs, Latin as well as Chinese. Without this
    // the check of the memory map could pass simply because no font had been used yet.
    const TextLayout l = fonts().layout("Ab \xE5\x85\xB3\xE4\xBA\x8E" /*关于*/, format(30));
    ASSERT_FALSE(fonts().inkBounds(l).empty());
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find(".ttf"), std::string::npos) << line;
        EXPECT_EQ(line.find(".ttc"), std::string::npos) << line;
    }
}

TEST(DeviceFonts, WidthGrowsWithLength) {
    for (const std::string text : {"Daily Bounus", "\xE6\xAF\x8F\xE6\x97\xA5\xE5\xA5\x96\xE5\x8A\xB1" /*每日奖励*/}) {
        const std::u32string u = plat::decodeUtf8(text);
        float previous = 0.0f;
        // The text is cut by characters and encoded again, since cutting the UTF-8 bytes could
        // split a character. Each prefix must be strictly wider than the one before.
        for (size_t n = 1; n <= u.size(); ++n) {
            const float w = fonts().layout(plat::encodeUtf8(u.substr(0, n)), format(20)).textWidth;
            EXPECT_GT(w, previous) << text << " at " << n;
            previous = w;
        }
    }
}

TEST(DeviceFonts, ChineseComesFromTheFallbackFaceAndDraws) {
    const TextLayout latin = fonts().layout("A", format(30));
    const TextLayout chinese = fonts().layout("\xE5\x85\xB3\xE4\xBA\x8E" /*关于*/, format(30));
    ASSERT_EQ(latin.glyphs.size(), 1u);
    ASSERT_EQ(chinese.glyphs.size(), 2u);
    for (const auto& g : chinese.glyphs) {
        // Another face than that of "A" shows that the fallback supplied the glyph. Glyph index 0
        // is the font's own sign for a missing character, so it must not appear.
        EXPECT_NE(g.face, latin.glyphs[0].face);
        EXPECT_NE(g.glyphIndex, 0u);
        EXPECT_GT(g.advance, 20.0f); // ideographs are about one em wide
    }
    EXPECT_FALSE(fonts().inkBounds(chinese).empty());
}

TEST(DeviceFonts, BoldIsWiderThanRegular) {
    // One sample is Latin and one Chinese, so bold has to widen text from the fallback face as
    // well.
    for (const std::string text : {"Final time 01:23", "\xE6\xB2\x99\xE6\xBC\xA0\xE8\xBE\xB9\xE7\xBC\x98" /*沙漠边缘*/}) {
        const float regular = fonts().layout(text, format(20)).textWidth;
        const float bold = fonts().layout(text, format(20, true)).textWidth;
        EXPECT_GT(bold, regular) << text;
    }
}

TEST(DeviceFonts, LineBreaksMakeLines) {
    struct Case {
        const char* text;
        size_t lines;
    };
    // "\r\n" is one break but "\n\r" is two, so "a\n\rb" has an empty line in the middle. A break
    // at the end opens one more empty line, and empty text still counts as one.
    for (const Case& c : {Case{"", 1}, Case{"GOAL!", 1}, Case{"GOAL!\n01:05", 2}, Case{"a\rb", 2},
                          Case{"a\r\nb", 2}, Case{"a\n", 2}, Case{"\n\n", 3}, Case{"a\n\rb", 3}}) {
        TextFormat f = format(20);
        f.leading = 3.0f;
        const TextLayout l = fonts().layout(c.text, f);
        EXPECT_EQ(l.lines.size(), c.lines) << c.text;
        const float lineHeight = fonts().lineMetrics(f).height();
        // Leading is added between lines and not after the last one: three lines are three line
        // heights plus 2 * 3. The smallest case has one line, so c.lines - 1 cannot wrap around.
        EXPECT_NEAR(l.textHeight, lineHeight * c.lines + 3.0f * (c.lines - 1), 0.01f) << c.text;
        // Line breaks are not drawn.
        for (const auto& g : l.glyphs) EXPECT_TRUE(g.codepoint != U'\n' && g.codepoint != U'\r');
    }
}

TEST(DeviceFonts, WrapsLatinAtBlanks) {
    const std::string text = "The rights to this game belong to its developer";
    const float wrap = 120.0f;
    const TextLayout l = fonts().layout(text, format(16), wrap);
    // With fewer breaks the checks below would prove little about wrapping.
    ASSERT_GT(l.lines.size(), 2u);
    const std::vector<std::u32string> lines = lineTexts(l, text);
    std::u32string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, wrap) << i;
        // front() and back() are undefined on an empty string, so the test has to stop here and
        // not just note a failure.
        ASSERT_FALSE(lines[i].empty());
        EXPECT_NE(lines[i].front(), U' ') << i;
        EXPECT_NE(lines[i].back(), U' ') << i;
        // One blank is put back for each break, so a word split in two would gain a blank and the
        // comparison with the source would fail.
        joined += (i ? U" " : U"") + lines[i];
    }
    // Only the blanks at the breaks went missing: no word was split.
    EXPECT_EQ(joined, plat::decodeUtf8(text));
}

TEST(DeviceFonts, WrapsChineseBetweenAnyTwoCharactersButKeepsPunctuationOn) {
    // "上传积分需要您设置一个用户名与您的设备对应，注册即奖励1000砾鸮蛋!"
    const std::string text = "\xE4\xB8\x8A\xE4\xBC\xA0\xE7\xA7\xAF\xE5\x88\x86\xE9\x9C\x80\xE8\xA6\x81\xE6\x82\xA8"
                             "\xE8\xAE\xBE\xE7\xBD\xAE\xE4\xB8\x80\xE4\xB8\xAA\xE7\x94\xA8\xE6\x88\xB7\xE5\x90\x8D"
                             "\xE4\xB8\x8E\xE6\x82\xA8\xE7\x9A\x84\xE8\xAE\xBE\xE5\xA4\x87\xE5\xAF\xB9\xE5\xBA\x94"
                             "\xEF\xBC\x8C\xE6\xB3\xA8\xE5\x86\x8C\xE5\x8D\xB3\xE5\xA5\x96\xE5\x8A\xB1"
                             "1000\xE7\xA0\xBE\xE9\xB8\xAE\xE8\x9B\x8B!";
    const std::u32string all = plat::decodeUtf8(text);
    // At size 20 an ideograph is about 20 wide, so 60 holds about three of them. Other widths move
    // the breaks to other characters.
    for (float wrap : {60.0f, 100.0f, 130.0f, 200.0f}) {
        const TextLayout l = fonts().layout(text, format(20), wrap);
        const std::vector<std::u32string> lines = lineTexts(l, text);
        ASSERT_GT(lines.size(), 1u) << wrap;
        std::u32string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line may run over only when it ends with punctuation that must not start the next.
            if (l.lines[i].width > wrap) {
                ASSERT_FALSE(lines[i].empty());
                EXPECT_TRUE(lines[i].back() == U'\uFF0C' || lines[i].back() == U'!') << wrap << " line " << i;
            }
            // The first line is left out because it starts with the start of the text and not
            // after a break.
            if (i > 0) {
                EXPECT_NE(lines[i].front(), U'\uFF0C') << wrap;
                EXPECT_NE(lines[i].front(), U'!') << wrap;
            }
            joined += lines[i];
        }
        // This text has no blanks to drop at a break, so the lines joined together must give back
        // exactly the source.
        EXPECT_EQ(joined, all) << wrap;
    }
}

TEST(DeviceFonts, BreaksAWordLongerThanTheWidth) {
    const std::string text = "Supercalifragilistic";
    const TextLayout l = fonts().layout(text, format(20), 60.0f);
    ASSERT_GT(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 60.0f);
    // The text is plain ASCII, one byte a character, so equal counts show that no letter was lost
    // at the forced breaks.
    EXPECT_EQ(l.glyphs.size(), text.size());
}

TEST(DeviceFonts, AlignsLinesInTheBox) {
    TextBoxParams box;
    box.width = 200;
    box.height = 50;
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextFormat f = format(20);
        f.align = align;
        const plat::TextBoxLayout b = fonts().layoutBox("abc", f, box);
        // The gutter is kept free on both sides, and alignment works in the space between. With a
        // gutter of 2 the inner width is 196, so a centred text 30 wide would start at 2 + (196 -
        // 30) / 2 = 85.
        const float inner = 200 - 2 * TextBoxParams::GUTTER;
        const float expected = TextBoxParams::GUTTER + (align == TextAlign::Left     ? 0.0f
                                                        : align == TextAlign::Center ? (inner - b.textWidth) / 2
                                                                                     : inner - b.textWidth);
        ASSERT_EQ(b.layout.lines.size(), 1u);
        EXPECT_NEAR(b.layout.lines[0].x, expected, 0.01f);
        EXPECT_NEAR(b.layout.glyphs[0].x, expected, 0.01f);
        EXPECT_NEAR(b.layout.lines[0].top, TextBoxParams::GUTTER, 0.01f);
    }
}

TEST(DeviceFonts, VerticalAlignmentPlacesTheBlock) {
    TextBoxParams box;
    box.width = 200;
    box.height = 100;
    for (plat::VerticalAlign v : {plat::VerticalAlign::Top, plat::VerticalAlign::Center, plat::VerticalAlign::Bottom}) {
        box.verticalAlign = v;
        const plat::TextBoxLayout b = fonts().layoutBox("12", format(20), box);
        // 4 is the gutter above and below together. For a text 24 high, 72 would be free, and the
        // tops would be 2, 2 + 36 = 38 and 2 + 72 = 74.
        const float free = 100 - 4 - b.textHeight;
        const float expected = 2 + (v == plat::VerticalAlign::Top ? 0 : v == plat::VerticalAlign::Center ? free / 2 : free);
        EXPECT_NEAR(b.layout.lines[0].top, expected, 0.01f);
    }
}

TEST(DeviceFonts, AutoSizeFitsTheBoxToTheTextPlusGutter) {
    struct Case {
        AutoSize mode;
        // Tells which edge stays put. If a box 100 wide became 80, its left edge would move by 0
        // for Left, 10 for Center and 20 for Right.
        float offset; // as a fraction of the width change
    };
    for (const Case& c : {Case{AutoSize::Left, 0.0f}, Case{AutoSize::Center, 0.5f}, Case{AutoSize::Right, 1.0f}}) {
        TextBoxParams box;
        box.width = 100;
        box.height = 100;
        box.autoSize = c.mode;
        const plat::TextBoxLayout b = fonts().layoutBox("Loading 50%", format(20), box);
        EXPECT_NEAR(b.width, b.textWidth + 4, 0.01f);
        EXPECT_NEAR(b.height, b.textHeight + 4, 0.01f);
        EXPECT_NEAR(b.offsetX, (100 - b.width) * c.offset, 0.01f);
    }
    // An empty label is the gutter wide and one line high.
    TextBoxParams box;
    // The box has no size set, so the result comes from the gutter and the line height alone.
    box.autoSize = AutoSize::Left;
    const plat::TextBoxLayout empty = fonts().layoutBox("", format(20), box);
    EXPECT_FLOAT_EQ(empty.width, 4.0f);
    EXPECT_NEAR(empty.height, fonts().lineMetrics(format(20)).height() + 4, 0.01f);
}

TEST(DeviceFonts, AutoSizeWithWordWrapKeepsTheWidth) {
    TextBoxParams box;
    box.width = 120;
    box.height = 10;
    box.wordWrap = true;
    // With word wrap on, automatic sizing leaves the width alone, as wrapping needs a fixed one,
    // and adjusts just the height, here starting from a box too low for a single line.
    box.autoSize = AutoSize::Left;
    const plat::TextBoxLayout b = fonts().layoutBox("Daily Bounus\n+30 and some more words", format(20), box);
    EXPECT_FLOAT_EQ(b.width, 120.0f);
    // The break in the text accounts for two lines, so more than two shows that the width of 120
    // also wrapped it.
    EXPECT_GT(b.layout.lines.size(), 2u);
    EXPECT_NEAR(b.height, b.textHeight + 4, 0.01f);
}

TEST(DeviceFonts, ShrinkToFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float width, height, size;
    };
    for (const Case& c : {Case{"Car stuck!", 250, 150, 80}, Case{"\xE5\x8D\xA1\xE4\xBD\x8F\xE4\xBA\x86" /*卡住了*/, 100, 150, 80},
                          Case{"Wide text that needs shrinking", 150, 30, 40}}) {
        TextBoxParams box;
        box.width = c.width;
        box.height = c.height;
        box.shrinkToFit = true;
        const plat::TextBoxLayout b = fonts().layoutBox(c.text, format(c.size), box);
        EXPECT_LT(b.fontSize, c.size) << c.text;
        // Text may use only the space inside the gutter, which takes 4 from the width and 4 from
        // the height.
        EXPECT_LE(b.textWidth, c.width - 4) << c.text;
        EXPECT_LE(b.textHeight, c.height - 4) << c.text;
        // The fresh parameters carry just the width and height, without shrinkToFit, so the text
        // is measured at the larger size as asked. Overrunning in one direction is enough to show
        // that the size found was the largest.
        const plat::TextBoxLayout bigger = fonts().layoutBox(c.text, format(b.fontSize + 1), TextBoxParams{c.width, c.height});
        EXPECT_TRUE(bigger.textWidth > c.width - 4 || bigger.textHeight > c.height - 4) << c.text;
        EXPECT_FLOAT_EQ(b.width, c.width);
    }
    // Text that fits keeps its size.
    TextBoxParams box{250, 150};
    box.shrinkToFit = true;
    EXPECT_FLOAT_EQ(fonts().layoutBox("ok", format(30), box).fontSize, 30.0f);
}

TEST(DeviceFonts, EveryCharacterOfTheGameTextsDraws) {
    // Some literals are cut in two after a hex escape because the next character is a digit, which
    // the escape would otherwise take in: "\xAA" followed by "5" is one such place.
    const char* samples[] = {
        "\xE6\xAF\x8F\xE6\x97\xA5\xE5\xA5\x96\xE5\x8A\xB1\n+30",             // 每日奖励
        "3D\xE5\xB2\x9A\xE6\xB8\x8A\xE9\xA9\xB0\xE9\xAA\x8B" "1.0.0",          // 3D岚渊驰骋
        "\xE5\x85\x8D\xE8\xB4\xA3\xE5\xA3\xB0\xE6\x98\x8E\xEF\xBC\x9A",        // 免责声明：
        "\xE5\xAE\xA2\xE6\x9C\x8D\xE7\x94\xB5\xE8\xAF\x9D\xEF\xBC\x9A",        // 客服电话：
        "\xE5\xAE\xA2\xE6\x9C\x8D\xE9\x82\xAE\xE7\xAE\xB1\xEF\xBC\x9A",        // 客服邮箱：
        "\xE5\xBC\x80\xE5\x8F\x91\xE5\x95\x86\xEF\xBC\x9A",                    // 开发商：
        "\xE5\x88\x9D\xE5\xA7\x8B\xE5\x8C\x96\xE5\x9B\x9E\xE8\xB0\x83\xE5\x87\xBD\xE6\x95\xB0"
        "\xE4\xB8\x8D\xE8\x83\xBD\xE4\xB8\xBA\xE7\xA9\xBA\xEF\xBC\x81",        // 初始化回调函数不能为空！
        "*\xE7\xA5\x9E\xE7\xA7\x98\xE8\x89\xB2\xE5\xBD\xA9*",                  // *神秘色彩*
        "\xE5\x88\x9D\xE6\x88\x98\xE6\x9E\x81\xE5\x9C\xB0 \xE5\x9F\x8E\xE5\xB8\x82\xE4\xB9\x90\xE5\x9B\xAD "
        "\xE6\xB2\x99\xE6\xBC\xA0\xE8\xBD\xA6\xE5\x9C\xBA \xE7\xA9\xBA\xE4\xB8\xAD\xE8\xB5\xB0\xE5\xBB\x8A",
        "\xE5\xA4\xA7\xE9\xB2\xA8\xE9\xB1\xBC \xE5\xBF\xAB\xE7\x81\xAB \xE7\xB4\xAB\xE7\xBD\x97\xE5\x85\xB0 "
        "\xE7\xBB\xBF\xE8\x89\xB2\xE7\x94\x9F\xE7\x81\xB5 \xE8\x9C\x82\xE5\xB7\xA2 \xE9\xBB\x91\xE5\xA4\x9C "
        "\xE6\xB5\xB7\xE6\xBB\xA9",
        "\xE7\xA1\xAE\xE5\xAE\x9A\xE9\x80\x80\xE5\x87\xBA\xE6\xB8\xB8\xE6\x88\x8F\xEF\xBC\x9F "  // 确定退出游戏？
        "\xE5\x8F\x96\xE6\xB6\x88 \xE6\x9B\xB4\xE6\x96\xB0 \xE7\xA8\x8D\xE5\x90\x8E\xE5\x86\x8D\xE8\xAF\xB4",
        "\xE5\xA6\x82\xE6\x9E\x9C\xE6\x82\xA8\xE5\x96\x9C\xE6\xAC\xA2'\xEF\xBC\x8C\xE6\x82\xA8\xE4\xBB\x8B"
        "\xE6\x84\x8F\xE7\xBB\x99\xE4\xB8\xAA" "5\xE6\x98\x9F\xE8\xAF\x84\xE5\x88\x86\xE5\x90\x97\xEF\xBC\x9F",
        "GOAL!\n01:05", "LEVEL COMPLETE", "Final time", "Bonus time", "Daily Bounus\n+30",
        "Quit game now\xEF\xBC\x9F", "Loading... 50%", "[missing_id]", "{0}s", "3x", "support@example.com",
        "\xC2\xA9 2013 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\xA6", // © — “quoted” …
    };
    for (const char* s : samples) {
        const std::u32string missing = fonts().missingCharacters(s);
        EXPECT_TRUE(missing.empty()) << s << " lacks " << plat::encodeUtf8(missing);
        // Drawable characters also show ink (a blank or nothing would be a silent miss).
        const TextLayout l = fonts().layout(s, format(20));
        for (const auto& g : l.glyphs) {
            if (g.codepoint == U' ') continue;
            // A copy of the layout with a single glyph measures that character's ink alone. The
            // bounds of the whole text would hide one blank glyph among its neighbours.
            TextLayout one = l;
            one.glyphs = {g};
            EXPECT_FALSE(fonts().inkBounds(one).empty()) << plat::encodeUtf8(std::u32string(1, g.codepoint));
        }
    }
}

// The shipped text files grow with the game: each of their characters must have a glyph.
TEST(DeviceFonts, EveryCharacterOfTheShippedTextFilesDraws) {
    const char* root = std::getenv("TORVEX_SOURCE_DIR");
    ASSERT_NE(root, nullptr) << "TORVEX_SOURCE_DIR is not set";
    int checked = 0;
    for (const char* rel : {"tools/texts/copy_cn.xml", "tools/texts/copy_en.xml", "tools/levelconfig/level_config.xml"}) {
        const std::filesystem::path path = std::filesystem::path(root) / rel;
        std::ifstream in(path);
        // A file that is absent is skipped, so the count after the loop is what keeps the test
        // from passing with nothing checked.
        if (!in) continue;
        std::stringstream content;
        content << in.rdbuf();
        // The whole file is checked, markup and all. The missing characters are encoded again so
        // that a failure prints them readably.
        EXPECT_EQ(plat::encodeUtf8(fonts().missingCharacters(content.str())), "") << path;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no text files under " << root;
}

TEST(DeviceFonts, CharactersNoFaceHasAreReportedAndSkipped) {
    const std::string text = "a\xEE\x80\x80" "b"; // U+E000, private use: in no face
    EXPECT_EQ(fonts().missingCharacters(text), U"\uE000");
    EXPECT_FALSE(fonts().canDraw(0xE000));
    const TextLayout l = fonts().layout(text, format(20));
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].codepoint, U'a');
    EXPECT_EQ(l.glyphs[1].codepoint, U'b');
    // "b" starts where the advance of "a" ends, so the skipped character leaves neither a gap nor
    // a box behind.
    EXPECT_NEAR(l.glyphs[1].x, l.glyphs[0].advance, 0.01f);
}

TEST(DeviceFonts, RenderColoursInkAndLeavesTheRestTransparent) {
    TextFormat f = format(60);
    f.color = 0x12A6FF;
    TextBoxParams box;
    box.autoSize = AutoSize::Left;
    const plat::TextBoxLayout b = fonts().layoutBox("I", f, box);
    const int padding = 3;
    const plat::Image img = fonts().render(b, padding);
    // The box can have a fractional size, so it is rounded up to whole pixels, and the padding is
    // added on both sides.
    EXPECT_EQ(img.width, static_cast<int>(std::ceil(b.width)) + 2 * padding);
    EXPECT_EQ(img.height, static_cast<int>(std::ceil(b.height)) + 2 * padding);

    // Ink bounds are measured from the origin of the layout, while the picture starts one padding
    // earlier. Hence padding is added to each coordinate below.
    const DeviceFonts::InkBounds ink = fonts().inkBounds(b.layout);
    ASSERT_FALSE(ink.empty());
    // The middle of the stem of "I" is solid ink.
    const uint32_t inside = img.argb(padding + (ink.left + ink.right) / 2, padding + (ink.top + ink.bottom) / 2);
    // The threshold of 200 leaves some room below full alpha, but the colour in the low 24 bits
    // must match exactly.
    EXPECT_GT(inside >> 24, 200u);
    EXPECT_EQ(inside & 0xFFFFFF, 0x12A6FFu);
    // Everything outside the ink box is transparent.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Right and bottom are exclusive bounds, one past the last inked pixel, as in the
            // comparisons here.
            const bool inInk = x >= padding + ink.left && x < padding + ink.right && y >= padding + ink.top &&
                               y < padding + ink.bottom;
            if (!inInk) {
                ASSERT_EQ(img.argb(x, y) >> 24, 0u) << x << "," << y;
            }
        }
}

TEST(DeviceFonts, RenderClipsTextLargerThanThePicture) {
    const TextLayout l = fonts().layout("\xE5\x85\xB3\xE4\xBA\x8E WWW", format(80));
    // At size 80 and moved by -30 both ways, the text runs past the edges of a picture of 20 by
    // 20. The parts outside must be cut off and not written beyond the pixel buffer.
    const plat::Image img = fonts().render(l, 20, 20, -30.0f, -30.0f);
    EXPECT_EQ(img.width, 20);
    // Four bytes a pixel make 20 * 20 * 4 = 1600 bytes, so the picture did not grow to hold the
    // text.
    EXPECT_EQ(img.pixels.size(), 20u * 20u * 4u);
}

} // namespace
