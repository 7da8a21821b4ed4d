/*
 * Turns a bitmap font descriptor and its page pictures into glyph and kerning tables, then places
 * text with them as source and destination rectangles. load() parses the same XML twice: once to
 * learn the page files, and again with the decoded pictures so that glyph rectangles can be
 * checked against them. The tables are filled during parsing and only read afterwards. layout()
 * cleans the options and picks a size, and layoutAt() does one complete pass at that size, so
 * shrinking repeats the whole pass. Failures come back as null with a message.
 */
#include "platform/text/BitmapFont.h"

#include "platform/core/FileBytes.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/CharClass.h"
#include "platform/text/Utf8.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace plat {

namespace {

// Reads an integer attribute strictly: present (unless optional) and wholly a number.
bool readInt(const pugi::xml_node& node, const char* name, bool required, long long* out, std::string* error,
             const std::string& where) {
    // A missing optional attribute counts as success and leaves *out alone, so the caller's
    // initial value serves as the default.
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        if (required) *error = where + ": attribute \"" + name + "\" is missing";
        return !required;
    }
    std::string_view v = attr.value();
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign, so "+5" would be refused without this
    // step.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    long long n = 0;
    // The parser stops at the first character it can't use: "12.7" gives 12 with ptr at the dot
    // and is accepted as 12, while "12px" stops at 'p' and is refused.
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // Descriptors written by some tools carry fractions; the whole part is what matters.
    const bool fraction = ec == std::errc() && ptr != v.data() + v.size() && *ptr == '.';
    if (v.empty() || ec != std::errc() || (ptr != v.data() + v.size() && !fraction)) {
        *error = where + ": attribute \"" + name + "\" is not a number: \"" + std::string(attr.value()) + "\"";
        return false;
    }
    // Far beyond any real font; keeps later arithmetic in int range.
    constexpr long long LIMIT = 1 << 24;
    // Two values within the limit add up to at most 2^25 in magnitude, which is why parse() can
    // sum x and width as int.
    if (n < -LIMIT || n > LIMIT) {
        *error = where + ": attribute \"" + name + "\" is out of range: " + std::string(attr.value());
        return false;
    }
    *out = n;
    return true;
}

// Starts from the caller's current value so that a missing optional attribute keeps its default
// through the wider overload. The narrowing cast loses nothing because that overload has already
// limited the range.
bool readInt(const pugi::xml_node& node, const char* name, bool required, int* out, std::string* error,
             const std::string& where) {
    long long n = *out;
    if (!readInt(node, name, required, &n, error, where)) return false;
    *out = static_cast<int>(n);
    return true;
}

} // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(std::string_view xml, std::vector<ImagePtr> pages, std::string* error) {
    std::string scratch;
    std::string& err = error ? *error : scratch;
    err.clear();
    // Callers may pass err itself as msg: the prefixed text is built as a temporary before it is
    // assigned, so the message isn't overwritten while being read.
    auto fail = [&](const std::string& msg) -> std::shared_ptr<BitmapFont> {
        err = "bitmap font: " + msg;
        return nullptr;
    };

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return fail(std::string("malformed XML at offset ") + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    const pugi::xml_node root = doc.child("font");
    if (!root) return fail("the root element is not <font>");

    auto font = std::shared_ptr<BitmapFont>(new BitmapFont());
    const pugi::xml_node info = root.child("info");
    if (!info) return fail("<info> is missing");
    font->_face = info.attribute("face").value();
    if (font->_face.empty()) return fail("<info> has no face name");
    int size = 0;
    if (!readInt(info, "size", true, &size, &err, "<info>")) return fail(err);
    // Some generators write the size negated (matching character height).
    font->_size = static_cast<float>(std::abs(size));
    // The size must not be zero because layoutAt() divides by it to get the scale.
    if (font->_size <= 0) return fail("<info> size must not be 0");

    const pugi::xml_node common = root.child("common");
    if (!common) return fail("<common> is missing");
    // A pageCount of -1 stands for "not declared" and switches off the comparison with the listed
    // pages below.
    int lineHeight = 0, base = 0, pageCount = -1;
    if (!readInt(common, "lineHeight", true, &lineHeight, &err, "<common>")) return fail(err);
    if (!readInt(common, "base", false, &base, &err, "<common>")) return fail(err);
    if (!readInt(common, "pages", false, &pageCount, &err, "<common>")) return fail(err);
    // layout() divides by the line height when it bounds the size, so zero has to be refused here.
    if (lineHeight <= 0) return fail("<common> lineHeight must be above 0");
    font->_lineHeight = static_cast<float>(lineHeight);
    font->_base = static_cast<float>(base);

    // Pages may be listed in any order, since the id is the index. An empty string marks a slot
    // not yet filled: ids 0 and 2 alone leave files[1] empty, and the loop afterwards reports page
    // 1 as missing.
    std::vector<std::string> files;
    for (pugi::xml_node page : root.child("pages").children("page")) {
        int id = -1;
        if (!readInt(page, "id", true, &id, &err, "<page>")) return fail(err);
        // The upper bound also keeps one stray id from growing the list beyond 1024 entries.
        if (id < 0 || id > 1023) return fail("<page> id " + std::to_string(id) + " is out of range");
        if (static_cast<size_t>(id) >= files.size()) files.resize(static_cast<size_t>(id) + 1);
        if (!files[static_cast<size_t>(id)].empty()) return fail("<page> id " + std::to_string(id) + " is given twice");
        files[static_cast<size_t>(id)] = page.attribute("file").value();
        if (files[static_cast<size_t>(id)].empty()) return fail("<page> " + std::to_string(id) + " names no file");
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].empty()) return fail("<page> " + std::to_string(i) + " is missing");
    if (files.empty()) return fail("the font has no <page>");
    if (pageCount >= 0 && static_cast<size_t>(pageCount) != files.size())
        return fail("<common> says " + std::to_string(pageCount) + " pages but " + std::to_string(files.size()) +
                    " are listed");
    // Pictures are all or nothing: either none are given, and glyph rectangles go unchecked
    // against them, or there is one non-empty picture for each listed page.
    if (!pages.empty()) {
        if (pages.size() != files.size())
            return fail(std::to_string(files.size()) + " pages are listed but " + std::to_string(pages.size()) +
                        " pictures were given");
        for (size_t i = 0; i < pages.size(); ++i)
            if (!pages[i] || pages[i]->empty()) return fail("the picture of page " + std::to_string(i) + " is empty");
    }
    font->_pageFiles = std::move(files);
    // The pages have to be in the font before the characters are read, because the rectangle check
    // below looks them up there.
    font->_pages = std::move(pages);

    const pugi::xml_node chars = root.child("chars");
    if (!chars) return fail("<chars> is missing");
    for (pugi::xml_node ch : chars.children("char")) {
        long long id = 0;
        if (!readInt(ch, "id", true, &id, &err, "<char>")) return fail(err);
        if (id < 0 || id > 0x10FFFF) return fail("<char> id " + std::to_string(id) + " is not a character");
        const std::string where = "<char id=\"" + std::to_string(id) + "\">";
        BitmapGlyph g;
        g.id = static_cast<char32_t>(id);
        if (!readInt(ch, "x", true, &g.x, &err, where) || !readInt(ch, "y", true, &g.y, &err, where) ||
            !readInt(ch, "width", true, &g.width, &err, where) ||
            !readInt(ch, "height", true, &g.height, &err, where) ||
            !readInt(ch, "xoffset", false, &g.xOffset, &err, where) ||
            !readInt(ch, "yoffset", false, &g.yOffset, &err, where) ||
            !readInt(ch, "xadvance", true, &g.xAdvance, &err, where) ||
            !readInt(ch, "page", false, &g.page, &err, where))
            return fail(err);
        if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) return fail(where + " has a negative rectangle");
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->_pageFiles.size())
            return fail(where + " refers to page " + std::to_string(g.page) + ", which the font does not list");
        if (!font->_pages.empty()) {
            const Image& pic = *font->_pages[static_cast<size_t>(g.page)];
            if (g.x + g.width > pic.width || g.y + g.height > pic.height)
                return fail(where + " lies outside its " + std::to_string(pic.width) + "x" +
                            std::to_string(pic.height) + " page picture");
        }
        // When an id appears twice, the later entry replaces the earlier one.
        font->_glyphs[g.id] = g;
    }

    for (pugi::xml_node k : root.child("kernings").children("kerning")) {
        long long first = 0, second = 0;
        int amount = 0;
        if (!readInt(k, "first", true, &first, &err, "<kerning>") ||
            !readInt(k, "second", true, &second, &err, "<kerning>") ||
            !readInt(k, "amount", true, &amount, &err, "<kerning>"))
            return fail(err);
        if (first < 0 || second < 0) return fail("<kerning> names a negative character");
        // The characters need not have glyphs. Such a pair is stored, but layoutAt() only looks up
        // pairs of glyphs that were found.
        font->_kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
    }
    return font;
}

namespace {

// A descriptor is a few kilobytes, a page picture a few megabytes at most.
constexpr size_t MAX_DESCRIPTOR_BYTES = 4u << 20;
constexpr size_t MAX_PAGE_BYTES = 32u << 20;

// A page name from the descriptor may only reach files beside it or below it.
bool safePageName(const std::string& name) {
    const std::filesystem::path p(name);
    if (name.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path parts, so "a..b.png" passes while "sub/../a.png" is refused, even though
    // it would end up in the same folder.
    for (const auto& part : p)
        if (part == "..") return false;
    // Where a backslash is not a path separator, "..\a.png" is a single part and gets past the
    // loop above, so backslashes are refused outright.
    return name.find('\\') == std::string::npos;
}

} // namespace

std::shared_ptr<BitmapFont> BitmapFont::load(const std::string& descriptorPath, std::string* error) {
    std::string scratch;
    std::string& err = error ? *error : scratch;
    std::vector<uint8_t> xml;
    if (std::string why; FileBytes::read(descriptorPath, MAX_DESCRIPTOR_BYTES, &xml, &why) != FileBytes::Status::Ok) {
        err = "bitmap font: " + why;
        return nullptr;
    }
    // This is a view into xml, which must stay alive and unchanged until the second parse is done.
    const std::string_view text(reinterpret_cast<const char*>(xml.data()), xml.size());
    // The first pass has no pictures and serves to get the page file names. Its font is dropped
    // once the second pass has built the final one.
    auto metrics = parse(text, {}, &err);
    if (!metrics) {
        err += " (" + descriptorPath + ")";
        return nullptr;
    }
    const std::filesystem::path folder = std::filesystem::path(descriptorPath).parent_path();
    std::vector<ImagePtr> pages;
    std::vector<std::vector<uint8_t>> files;
    // pageFiles() is in page-id order, so pages and files line up with the page index each glyph
    // carries.
    for (const std::string& file : metrics->pageFiles()) {
        if (!safePageName(file)) {
            err = "bitmap font: page file \"" + file + "\" must be a plain name beside " + descriptorPath;
            return nullptr;
        }
        std::vector<uint8_t> bytes;
        const std::filesystem::path pagePath = folder / file;
        if (std::string why; FileBytes::read(pagePath.string(), MAX_PAGE_BYTES, &bytes, &why) != FileBytes::Status::Ok) {
            err = "bitmap font: cannot read page picture (" + why + ")";
            return nullptr;
        }
        std::string decodeError;
        ImagePtr picture = ImageCodec::decode(bytes, &decodeError);
        if (!picture) {
            err = "bitmap font: page picture " + pagePath.string() + ": " + decodeError;
            return nullptr;
        }
        pages.push_back(std::move(picture));
        files.push_back(std::move(bytes));
    }
    // Decoded here to check the glyphs against the pages, then let go: the texture that draws
    // a page is the only lasting copy of its pixels.
    auto font = parse(text, std::move(pages), &err);
    if (!font) {
        err += " (" + descriptorPath + ")";
        return nullptr;
    }
    // With _pages empty, pageCount() and page() fall back to _pageBytes. If the pictures stayed,
    // page() would keep serving them and the file bytes would never be used.
    font->_pages.clear();
    font->_pageBytes = std::move(files);
    return font;
}

// Held pictures take precedence; file bytes are decoded only when the font holds no pictures. A
// font parsed for metrics has neither and gives null for any index. The reason for a failed decode
// is not passed on.
ImagePtr BitmapFont::page(size_t index) const {
    if (index < _pages.size()) return _pages[index];
    if (!_pages.empty() || index >= _pageBytes.size()) return nullptr;
    std::string error;
    return ImageCodec::decode(_pageBytes[index], &error);
}

// The pointer refers into the font's own table, so it must not outlive the font.
const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
    auto it = _glyphs.find(c);
    return it == _glyphs.end() ? nullptr : &it->second;
}

// The order of the pair matters: an entry for A then V says nothing about V then A. Unlisted pairs
// give 0.
int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = _kerning.find({first, second});
    return it == _kerning.end() ? 0 : it->second;
}

BitmapTextLayout BitmapFont::layout(std::string_view utf8, const BitmapTextOptions& given) const {
    // Bad numbers fall back to defaults; huge sizes are clamped so shrinking always ends.
    constexpr float MAX_SIZE = 2048.0f;
    auto finiteOr = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    BitmapTextOptions options = given;
    // NaN and infinity both become -1, which selects the native size rather than the maximum. The
    // cap matters to the shrink loop because a float above 2^24 may not change when 1 is
    // subtracted.
    options.size = std::min(finiteOr(options.size, -1.0f), MAX_SIZE);
    options.width = finiteOr(options.width, 0.0f);
    options.height = finiteOr(options.height, 0.0f);
    options.letterSpacing = finiteOr(options.letterSpacing, 0.0f);
    options.leading = finiteOr(options.leading, 0.0f);

    const std::u32string text = decodeUtf8(utf8);
    float size = options.size > 0.0f ? options.size : std::min(_size, MAX_SIZE);
    if (!options.shrinkToFit) return layoutAt(text, options, size);

    // One line is (lineHeight * size / native) tall, so no larger size can fit the box's height.
    if (options.height > 0.0f) {
        // With native size 32, line height 40 and a box 100 high, the bound is 100 * 32 / 40 = 80,
        // so a request for 200 starts at 80 and skips 120 hopeless passes.
        const float bound = std::floor(options.height * _size / _lineHeight);
        if (size > bound) size = std::max(1.0f, bound);
    }
    // Wrapping changes with the size, so each step lays the text out afresh. The size never steps
    // below 1: from 2.5 it tries 2.5 and 1.5, then returns the last result with fits false.
    while (true) {
        BitmapTextLayout l = layoutAt(text, options, size);
        if (l.fits || size - 1.0f < 1.0f) return l;
        size -= 1.0f;
    }
}

BitmapTextLayout BitmapFont::layoutAt(const std::u32string& text, const BitmapTextOptions& opt, float size) const {
    BitmapTextLayout out;
    out.size = size;
    // For example, native size 32 drawn at 16 gives scale 0.5, and a box 100 pixels wide becomes
    // 200 native pixels wide.
    out.scale = size / _size;
    const float scale = out.scale;
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Work in native pixels, scale at the end.
    const float boxW = opt.width > 0.0f ? opt.width / scale : INF;
    const float boxH = opt.height > 0.0f ? opt.height / scale : INF;
    // Spacing and leading are given in output pixels. Dividing here cancels the final
    // multiplication, so they keep their size while the glyphs shrink.
    const float spacing = opt.letterSpacing / scale;
    const float leading = opt.leading / scale;

    struct Placed {
        const BitmapGlyph* g;
        float x;
    };
    struct Line {
        std::vector<Placed> chars;
        float width = 0.0f;
    };
    std::vector<Line> lines;

    auto noteMissing = [&](char32_t c) {
        if (out.missing.find(c) == std::u32string::npos) out.missing.push_back(c);
    };

    // Paragraph by paragraph: the glyphs that exist, then a greedy wrap.
    size_t i = 0;
    // Each pass handles one paragraph and adds at least one line. Empty text therefore counts as
    // one line, and text ending in a line break gets an empty last line.
    while (true) {
        std::vector<const BitmapGlyph*> para;
        for (; i < text.size() && !isLineBreak(text[i]); ++i) {
            // Characters without a glyph drop out before wrapping, so their neighbours become
            // adjacent for kerning. A tab without a glyph is skipped without being reported.
            if (const BitmapGlyph* g = glyph(text[i])) para.push_back(g);
            else if (text[i] != U'\t') noteMissing(text[i]);
        }
        size_t start = 0;
        do {
            Line line;
            float pen = 0.0f;
            size_t lastBreak = 0;
            size_t k = start;
            for (; k < para.size(); ++k) {
                const BitmapGlyph* g = para[k];
                // A break opportunity lies before the first non-blank glyph after a blank.
                // lastBreak counts only when it is beyond start; otherwise the line has no such
                // place.
                if (k > start && isBlank(para[k - 1]->id) && !isBlank(g->id)) lastBreak = k;
                float x = pen;
                if (opt.kerning && k > start) x += static_cast<float>(kerning(para[k - 1]->id, g->id));
                const float right = x + static_cast<float>(g->xAdvance);
                // Requiring k > start puts at least one glyph on every line of a non-empty
                // paragraph, so the loop advances even in a box narrower than a glyph. Blanks may
                // run past the edge without causing a wrap.
                if (opt.wordWrap && right > boxW && k > start && !isBlank(g->id)) {
                    // Take "ab cd" with every advance 10 and a box 45 wide. At 'd' the right edge
                    // is 50, and lastBreak is 3, so 'c' is taken back, the blank is trimmed, and
                    // the next line starts at 'c'. Without a usable break the word is split before
                    // glyph k.
                    const size_t end = lastBreak > start ? lastBreak : k;
                    while (!line.chars.empty() && line.chars.size() > end - start) line.chars.pop_back();
                    // A break at blanks leaves them out of the line.
                    while (!line.chars.empty() && isBlank(line.chars.back().g->id)) line.chars.pop_back();
                    k = end;
                    break;
                }
                line.chars.push_back({g, x});
                pen = right + spacing;
            }
            // Measured from the last glyph, so no letter spacing trails the line: two advances of
            // 10 with spacing 2 give 12 + 10 = 22.
            line.width = line.chars.empty()
                             ? 0.0f
                             : line.chars.back().x + static_cast<float>(line.chars.back().g->xAdvance);
            lines.push_back(std::move(line));
            start = k;
        } while (start < para.size());
        if (i >= text.size()) break;
        // A carriage return followed by a line feed is stepped over as one break; otherwise it
        // would add an empty line.
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        ++i;
    }

    float textW = 0.0f;
    for (const Line& l : lines) textW = std::max(textW, l.width);
    const float lineStep = _lineHeight + leading;
    // Leading goes between lines only: three lines of height 40 with leading 5 make 3 * 45 - 5 =
    // 130.
    const float textH = lines.empty() ? 0.0f : lineStep * static_cast<float>(lines.size()) - leading;
    out.lineCount = static_cast<int>(lines.size());
    out.textWidth = textW * scale;
    out.textHeight = textH * scale;
    // Absorbs rounding from converting the box to native pixels, so text that exactly fills the
    // box still fits.
    constexpr float EPS = 0.01f;
    out.fits = textW <= boxW + EPS && textH <= boxH + EPS;

    // Without a box width, lines are aligned against the widest one, which then starts at 0.
    const float alignW = std::isfinite(boxW) ? boxW : textW;
    float top = 0.0f;
    if (std::isfinite(boxH)) {
        // Text taller than the box gives a negative top, so centred text spills equally over both
        // edges. Nothing is clipped here.
        if (opt.verticalAlign == VerticalAlign::Center) top = (boxH - textH) / 2.0f;
        if (opt.verticalAlign == VerticalAlign::Bottom) top = boxH - textH;
    }
    for (const Line& l : lines) {
        float left = 0.0f;
        if (opt.align == TextAlign::Center) left = (alignW - l.width) / 2.0f;
        if (opt.align == TextAlign::Right) left = alignW - l.width;
        for (const Placed& p : l.chars) {
            // Glyphs without a picture, such as a typical space, need no quad; their advance is
            // already in the positions of the glyphs after them.
            if (p.g->width == 0 || p.g->height == 0) continue;
            BitmapQuad q;
            q.codepoint = p.g->id;
            q.page = p.g->page;
            q.srcX = static_cast<float>(p.g->x);
            q.srcY = static_cast<float>(p.g->y);
            q.srcWidth = static_cast<float>(p.g->width);
            q.srcHeight = static_cast<float>(p.g->height);
            // Everything up to here is in native pixels. This single multiplication yields box
            // pixels measured from the box's top left corner.
            q.x = (left + p.x + static_cast<float>(p.g->xOffset)) * scale;
            q.y = (top + static_cast<float>(p.g->yOffset)) * scale;
            q.width = q.srcWidth * scale;
            q.height = q.srcHeight * scale;
            out.quads.push_back(q);
        }
        top += lineStep;
    }
    return out;
}

} // namespace plat
