/*
 * Checks a bitmap font from its XML descriptor to the laid-out quads, using one small descriptor
 * whose metrics can be added up by hand. makeFont parses it with an in-memory page, the layout
 * tests derive positions from its advances, offsets and line height, and the malformed cases
 * change one piece of it and look for part of the error message. A separate fixture puts the
 * descriptor and its page into a temporary folder to test loading from disk. The last test covers
 * the registry that finds fonts by face name.
 */
#include "platform/text/BitmapFont.h"
#include "platform/text/BitmapFontRegistry.h"

#include "platform/image/ImageCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace {

using plat::BitmapFont;
using plat::BitmapTextOptions;
using plat::TextAlign;
using plat::VerticalAlign;

// A 32-pixel font with "1", "2" and a blank on one 64x32 page; "1" then "2" kerns by -3.
const char* const DESCRIPTOR = R"(<?xml version="1.0"?>
<font>
  <info face="Test Digits" size="-32" bold="1"/>
  <common lineHeight="40" base="30" scaleW="64" scaleH="32" pages="1"/>
  <pages><page id="0" file="digits_0.png"/></pages>
  <chars count="3">
    <char id="49" x="0" y="0" width="10" height="20" xoffset="1" yoffset="5" xadvance="12" page="0"/>
    <char id="50" x="10" y="0" width="14" height="20" xoffset="0" yoffset="6" xadvance="15" page="0"/>
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="8" page="0"/>
  </chars>
  <kernings count="1"><kerning first="49" second="50" amount="-3"/></kernings>
</font>)";

// The page is 64x32, as scaleW and scaleH in the descriptor say. The message is handed over on
// success too, so an older text in the caller's string is overwritten.
std::shared_ptr<BitmapFont> makeFont(const std::string& xml = DESCRIPTOR, std::string* error = nullptr) {
    auto page = std::make_shared<plat::Image>(64, 32, 0xFFFFFFFF);
    std::string err;
    auto font = BitmapFont::parse(xml, {page}, &err);
    if (error) *error = err;
    return font;
}

TEST(BitmapFont, ParsesTheDescriptor) {
    std::string error;
    auto font = makeFont(DESCRIPTOR, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->face(), "Test Digits");
    // The descriptor gives the size as "-32"; the font reports it without the sign.
    EXPECT_FLOAT_EQ(font->nativeSize(), 32.0f);
    EXPECT_FLOAT_EQ(font->lineHeight(), 40.0f);
    EXPECT_EQ(font->pageFiles(), std::vector<std::string>{"digits_0.png"});
    ASSERT_NE(font->glyph(U'2'), nullptr);
    EXPECT_EQ(font->glyph(U'2')->x, 10);
    EXPECT_EQ(font->glyph(U'?'), nullptr);
    // Kerning belongs to an ordered pair: "1" then "2" is listed, the reverse is not and counts as
    // 0.
    EXPECT_EQ(font->kerning(U'1', U'2'), -3);
    EXPECT_EQ(font->kerning(U'2', U'1'), 0);
}

TEST(BitmapFont, MetricsOnlyWithoutPictures) {
    std::string error;
    auto font = BitmapFont::parse(DESCRIPTOR, {}, &error);
    ASSERT_TRUE(font) << error;
    // An empty list of pictures is accepted and layout still works, whereas a list of the wrong
    // length is refused.
    EXPECT_EQ(font->layout("12", {}).quads.size(), 2u);
}

struct BadCase {
    const char* name;
    std::string from, to; // replaced in the good descriptor
    const char* message;  // part of the error
};

class BitmapFontMalformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(BitmapFontMalformed, IsAnErrorWithAMessage) {
    std::string xml = DESCRIPTOR;
    const BadCase& c = GetParam();
    // Only the first match is replaced, so the from text must occur first where the change is
    // meant: width="10" hits the glyph of "1". The assert catches a case that no longer matches
    // the descriptor, which would otherwise test the good one.
    const size_t at = xml.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    xml.replace(at, c.from.size(), c.to);
    std::string error;
    EXPECT_EQ(makeFont(xml, &error), nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The wrongRoot case changes just the opening tag, so the end tag no longer matches and the parser
// reports malformed XML. In outsidePage the glyph would reach 60 + 14 = 74 on a page 64 wide. The
// names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontMalformed,
    ::testing::Values(BadCase{"brokenXml", "</chars>", "</chrs>", "malformed XML"},
                      BadCase{"wrongRoot", "<font>", "<fnt>", "malformed XML"},
                      BadCase{"noFace", "face=\"Test Digits\"", "", "no face"},
                      BadCase{"noLineHeight", "lineHeight=\"40\"", "", "lineHeight"},
                      BadCase{"notANumber", "xadvance=\"12\"", "xadvance=\"wide\"", "not a number"},
                      BadCase{"missingAdvance", "xadvance=\"15\"", "", "xadvance"},
                      BadCase{"outsidePage", "x=\"10\" y=\"0\" width=\"14\"", "x=\"60\" y=\"0\" width=\"14\"",
                              "outside"},
                      BadCase{"unknownPage", "xadvance=\"15\" page=\"0\"", "xadvance=\"15\" page=\"2\"", "page 2"},
                      BadCase{"pageCount", "pages=\"1\"", "pages=\"2\"", "pages"},
                      BadCase{"hugeValue", "width=\"10\"", "width=\"99999999999999\"", "out of range"},
                      BadCase{"negativeSize", "width=\"10\"", "width=\"-10\"", "negative"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapFont, WrongNumberOfPicturesIsAnError) {
    std::string error;
    // A null entry is reported by its page number, while two pictures for a font of one page are
    // reported as a wrong count.
    EXPECT_EQ(BitmapFont::parse(DESCRIPTOR, {nullptr}, &error), nullptr);
    EXPECT_NE(error.find("page 0"), std::string::npos) << error;
    auto page = std::make_shared<plat::Image>(64, 32);
    EXPECT_EQ(BitmapFont::parse(DESCRIPTOR, {page, page}, &error), nullptr);
    EXPECT_NE(error.find("pictures"), std::string::npos) << error;
}

TEST(BitmapFont, AlignsInTheBox) {
    // "21": 15 + 12 = 27 native pixels wide, no kerning in this order; lines are 40 high.
    auto font = makeFont();
    ASSERT_TRUE(font);
    struct Case {
        TextAlign h;
        VerticalAlign v;
        float left, top; // of the line box
    };
    // In a box of 100 by 100 the centred line starts at (100 - 27) / 2 = 36.5 and (100 - 40) / 2 =
    // 30, and the right and bottom one at 100 - 27 = 73 and 100 - 40 = 60.
    for (const Case& c : {Case{TextAlign::Left, VerticalAlign::Top, 0, 0}, Case{TextAlign::Center, VerticalAlign::Center, 36.5f, 30},
                          Case{TextAlign::Right, VerticalAlign::Bottom, 73, 60}}) {
        // No size is set, and the expected numbers are native pixels, so the default size has to
        // give a scale of 1.
        BitmapTextOptions o;
        o.width = 100;
        o.height = 100;
        o.align = c.h;
        o.verticalAlign = c.v;
        const plat::BitmapTextLayout l = font->layout("21", o);
        ASSERT_EQ(l.quads.size(), 2u);
        EXPECT_FLOAT_EQ(l.textWidth, 27);
        EXPECT_FLOAT_EQ(l.quads[0].x, c.left + 0);      // "2" has no x offset
        EXPECT_FLOAT_EQ(l.quads[0].y, c.top + 6);
        EXPECT_FLOAT_EQ(l.quads[1].x, c.left + 15 + 1); // "1" after the advance of "2"
        EXPECT_FLOAT_EQ(l.quads[1].srcX, 0);
        EXPECT_FLOAT_EQ(l.quads[1].srcWidth, 10);
    }
}

TEST(BitmapFont, ScalesFromTheNativeSize) {
    auto font = makeFont();
    BitmapTextOptions o;
    o.size = 64;
    o.align = TextAlign::Left;
    o.verticalAlign = VerticalAlign::Top;
    const plat::BitmapTextLayout l = font->layout("1", o);
    ASSERT_EQ(l.quads.size(), 1u);
    // 64 / 32 = 2, and it applies to offsets, glyph sizes and line height alike: x offset 1
    // becomes 2, y offset 5 becomes 10, 10x20 becomes 20x40, and the line height 40 becomes 80.
    EXPECT_FLOAT_EQ(l.scale, 2.0f);
    EXPECT_FLOAT_EQ(l.quads[0].x, 2);
    EXPECT_FLOAT_EQ(l.quads[0].y, 10);
    EXPECT_FLOAT_EQ(l.quads[0].width, 20);
    EXPECT_FLOAT_EQ(l.quads[0].height, 40);
    EXPECT_FLOAT_EQ(l.quads[0].srcWidth, 10); // the source stays in page pixels
    EXPECT_FLOAT_EQ(l.textHeight, 80);
}

TEST(BitmapFont, KerningIsAppliedUnlessSwitchedOff) {
    auto font = makeFont();
    BitmapTextOptions o;
    o.align = TextAlign::Left;
    // "1" advances by 12 and "2" has no x offset, so the kerned glyph lands at 9 and the unkerned
    // one at 12.
    EXPECT_FLOAT_EQ(font->layout("12", o).quads[1].x, 12 - 3);
    o.kerning = false;
    EXPECT_FLOAT_EQ(font->layout("12", o).quads[1].x, 12);
}

TEST(BitmapFont, ShrinkToFitTakesTheLargestSizeThatFits) {
    auto font = makeFont();
    struct Case {
        const char* text;
        float size, width, height;
        bool wrap;
    };
    // The first text is five times "21": 5 * 27 - 4 * 3 = 123 native pixels, about 99.9 at size 26
    // and 103.8 at 27, so the limit lies just above 26. "0" has no glyph, so only the line height
    // counts there, and 150 * 32 / 40 = 120 is the limit.
    for (const Case& c : {Case{"2121212121", 64, 100, 100, false}, Case{"0", 150, 150, 150, true},
                          Case{"21", 150, 150, 150, true}, Case{"12 12 12", 82, 60, 100, true}}) {
        BitmapTextOptions o;
        o.size = c.size;
        o.width = c.width;
        o.height = c.height;
        o.wordWrap = c.wrap;
        o.shrinkToFit = true;
        const plat::BitmapTextLayout l = font->layout(c.text, o);
        EXPECT_TRUE(l.fits) << c.text;
        EXPECT_LE(l.textWidth, c.width + 0.01f) << c.text;
        EXPECT_LE(l.textHeight, c.height + 0.01f) << c.text;
        EXPECT_LE(l.size, c.size) << c.text;
        // If the text was shrunk, one size more must not fit, which pins the result to within one
        // pixel. Shrinking is switched off for this, or the layout would just shrink again and
        // fit.
        if (l.size < c.size) {
            o.size = l.size + 1;
            o.shrinkToFit = false;
            EXPECT_FALSE(font->layout(c.text, o).fits) << c.text;
        }
    }
}

TEST(BitmapFont, ShrinkToFitGivesUpAtOnePixel) {
    auto font = makeFont();
    BitmapTextOptions o;
    o.size = 40;
    o.width = 0.5f;
    o.height = 0.5f;
    o.shrinkToFit = true;
    const plat::BitmapTextLayout l = font->layout("12", o);
    // Even at size 1 the line is 40 / 32 = 1.25 high, more than the 0.5 available. The result
    // stays at that smallest size and says that it does not fit.
    EXPECT_FALSE(l.fits);
    EXPECT_FLOAT_EQ(l.size, 1.0f);
}

TEST(BitmapFont, MissingGlyphsAreSkipped) {
    auto font = makeFont();
    BitmapTextOptions o;
    o.align = TextAlign::Left;
    // Without kerning the expected x does not depend on whether "1" and "2" count as neighbours
    // across the skipped characters.
    o.kerning = false;
    // The literal is split because a hex escape takes in following hex digits, and "\xB3" would
    // swallow the "2".
    const plat::BitmapTextLayout l = font->layout("1?\xE5\x85\xB3" "2?", o);
    ASSERT_EQ(l.quads.size(), 2u);
    // Each missing character is listed once, in the order met, though "?" occurs twice.
    EXPECT_EQ(l.missing, U"?\u5173");
    EXPECT_FLOAT_EQ(l.quads[1].x, 12); // "2" right after "1"
}

TEST(BitmapFont, LinesBreakAtLineBreaksAndWrapAtBlanks) {
    auto font = makeFont();
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // "12" is 12 + 15 - 3 = 24 wide, a blank 8 and "21" 27. At width 60 "12 21" takes 59 and the
    // last word moves down; at 30 each word stands alone. "1212" at 20 has no blank, and since two
    // digits need 24 it breaks after each one. Width 0 sets no limit, "\r\n" is one break, and
    // empty text still has one line.
    for (const Case& c : {Case{"", 0, 1}, Case{"12\n21", 0, 2}, Case{"1\r\n2\r1", 0, 3}, Case{"12 21 12", 60, 2},
                          Case{"12 21 12", 30, 3}, Case{"1212", 20, 4}, Case{"12 21", 0, 1}}) {
        BitmapTextOptions o;
        o.width = c.width;
        const plat::BitmapTextLayout l = font->layout(c.text, o);
        EXPECT_EQ(l.lineCount, c.lines) << c.text << " in " << c.width;
        EXPECT_FLOAT_EQ(l.textHeight, 40.0f * c.lines) << c.text;
    }
}

class BitmapFontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        std::filesystem::create_directories(dir / "fonts");
        std::string error;
        // The page goes into a subfolder, which leaves room in the temporary folder for a picture
        // outside the font's own folder.
        ASSERT_TRUE(plat::ImageCodec::writePng(plat::Image(64, 32, 0xFFFFFFFF), (dir / "fonts/digits_0.png").string(), &error))
            << error;
    }

    std::string writeDescriptor(const std::string& pageName) {
        std::string xml = DESCRIPTOR;
        // 12 is the length of "digits_0.png". Only the name in the descriptor changes; the picture
        // on disk stays as it is, and each call overwrites the same hud.fnt.
        xml.replace(xml.find("digits_0.png"), 12, pageName);
        const auto path = dir / "fonts/hud.fnt";
        std::ofstream(path) << xml;
        return path.string();
    }

    TempDir temp{"bmfont"};
    std::filesystem::path dir;
};

TEST_F(BitmapFontFiles, LoadsTheDescriptorWithItsPage) {
    std::string error;
    auto font = BitmapFont::load(writeDescriptor("digits_0.png"), &error);
    ASSERT_TRUE(font) << error;
    ASSERT_EQ(font->pageCount(), 1u);
    // The page is kept as its file and decoded afresh for whoever draws it.
    auto page = font->page(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width, 64);
    EXPECT_NE(font->page(0), page);
    // An index past the last page gives null.
    EXPECT_EQ(font->page(1), nullptr);
}

TEST_F(BitmapFontFiles, RefusesPagesOutsideItsFolderAndReportsMissingOnes) {
    // This picture exists and can be read, so the refusal below must come from the form of the
    // name and not from a failed read.
    std::filesystem::copy_file(dir / "fonts/digits_0.png", dir / "outside.png");
    struct Case {
        const char* page;
        const char* message;
    };
    for (const Case& c : {Case{"../outside.png", "plain name"}, Case{"/etc/passwd", "plain name"},
                          Case{"absent.png", "cannot read page"}}) {
        std::string error;
        EXPECT_EQ(BitmapFont::load(writeDescriptor(c.page), &error), nullptr) << c.page;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(BitmapFont::load((dir / "none.fnt").string(), &error), nullptr);
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(BitmapFontRegistry, RegistersByFaceNameAndReplaces) {
    plat::BitmapFontRegistry registry;
    // Both fonts have the same face name and content, so only the pointer shows which of them the
    // registry holds.
    auto first = makeFont();
    auto second = makeFont();
    registry.add(first);
    EXPECT_EQ(registry.find("Test Digits"), first);
    registry.add(second);
    EXPECT_EQ(registry.find("Test Digits"), second);
    EXPECT_EQ(registry.find("Other"), nullptr);
    registry.add("Other", nullptr); // ignored
    EXPECT_EQ(registry.find("Other"), nullptr);
    // remove tells whether there was a font to remove, so the second call returns false.
    EXPECT_TRUE(registry.remove("Test Digits"));
    EXPECT_FALSE(registry.remove("Test Digits"));
    EXPECT_EQ(registry.find("Test Digits"), nullptr);
}

} // namespace
