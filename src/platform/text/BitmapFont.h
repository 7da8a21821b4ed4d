#pragma once
#include "platform/image/Image.h"
#include "platform/text/TextAlign.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// One character of a bitmap font, in the font's native pixels.
struct BitmapGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0; // source rectangle in the page
    int xOffset = 0, yOffset = 0;            // from the pen position / line top to the picture
    int xAdvance = 0;
    int page = 0;
};

// How to lay a string out in a bitmap font.
struct BitmapTextOptions {
    float size = -1.0f;     // pixels; <= 0 means the font's native size
    float width = 0.0f;     // the box; <= 0 means unbounded on that axis
    float height = 0.0f;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Center;
    bool shrinkToFit = false; // lower the size by whole pixels until the text fits the box
    bool wordWrap = true;     // break lines that are wider than the box (at blanks when possible)
    bool kerning = true;
    float letterSpacing = 0.0f; // in output pixels
    float leading = 0.0f;       // in output pixels
};

// One glyph picture to draw: src in page pixels, dst in box pixels.
struct BitmapQuad {
    char32_t codepoint = 0;
    int page = 0;
    float srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    float x = 0, y = 0, width = 0, height = 0;
};

struct BitmapTextLayout {
    std::vector<BitmapQuad> quads;
    float size = 0.0f;       // the size used (after shrinking)
    float scale = 1.0f;      // size / native size
    float textWidth = 0.0f;  // in box pixels
    float textHeight = 0.0f;
    int lineCount = 0;
    std::u32string missing;  // characters the font has no glyph for (skipped)
    bool fits = true;        // false when shrinking stopped before the text fitted
};

// An AngelCode BMFont (XML form) with its page pictures.
class BitmapFont {
public:
    // Parses the descriptor. `pages` are the page pictures in page-id order, held by the font;
    // they may be left empty to parse metrics only (pageFiles() names the files to load). On
    // failure returns null and sets *error to a message.
    static std::shared_ptr<BitmapFont> parse(std::string_view xml, std::vector<ImagePtr> pages, std::string* error);
    // Reads a descriptor file and its page pictures (PNG or JPEG), which must lie in the
    // descriptor's folder or below it. On failure returns null and sets *error. The font keeps
    // the pages' files, not their pixels: a page is decoded again whenever page() is asked.
    static std::shared_ptr<BitmapFont> load(const std::string& descriptorPath, std::string* error);

    const std::string& face() const { return _face; }
    float nativeSize() const { return _size; }
    float lineHeight() const { return _lineHeight; }
    float base() const { return _base; }
    const std::vector<std::string>& pageFiles() const { return _pageFiles; }
    // The pages there are pictures of: none for a font parsed for its metrics only.
    size_t pageCount() const { return _pages.empty() ? _pageBytes.size() : _pages.size(); }
    // The picture of a page; null beyond pageCount(). A loaded font decodes it from its file
    // on each call: whoever draws it keeps the picture or its texture.
    ImagePtr page(size_t index) const;

    const BitmapGlyph* glyph(char32_t c) const;
    // Extra advance (native pixels) when `second` follows `first`.
    int kerning(char32_t first, char32_t second) const;

    BitmapTextLayout layout(std::string_view utf8, const BitmapTextOptions& options) const;

private:
    BitmapTextLayout layoutAt(const std::u32string& text, const BitmapTextOptions& options, float size) const;

    std::string _face;
    float _size = 0.0f;
    float _lineHeight = 0.0f;
    float _base = 0.0f;
    std::vector<std::string> _pageFiles;
    std::vector<ImagePtr> _pages;
    std::vector<std::vector<uint8_t>> _pageBytes; // the page files of a loaded font
    std::unordered_map<char32_t, BitmapGlyph> _glyphs;
    std::map<std::pair<char32_t, char32_t>, int> _kerning;
};

} // namespace plat
