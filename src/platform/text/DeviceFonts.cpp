/*
 * Turns UTF-8 text into positioned glyphs and those into pixels, with FreeType working behind
 * FontFace. Layout decodes the text, picks a face for each character, wraps paragraphs into spans
 * and stacks the lines downwards; the box variant can repeat this at smaller sizes until the text
 * fits. Drawing walks the placed glyphs and writes their coverage into the alpha channel. The
 * public methods that measure or draw take the one mutex and then call unlocked methods of Impl,
 * which share the glyph and advance caches. A folder given to setAssetsDir reaches the shared
 * instance only if it is set before that instance is built.
 */
#include "platform/text/DeviceFonts.h"

#include "platform/core/Options.h"
#include "platform/text/CharClass.h"
#include "platform/text/FontFace.h"
#include "platform/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

// Face slots. The first four are the Latin family, the last the fallback for everything else.
enum Slot { REGULAR, BOLD, ITALIC, BOLD_ITALIC, FALLBACK, SLOT_COUNT };

// index picks the face inside a collection file. required only changes the wording of the error
// message; a missing file does not stop the loading.
struct FontFile {
    const char* name;
    int index;
    bool required;
};

// Indexed by Slot, so the rows must keep the order of that enum.
constexpr FontFile FONT_FILES[SLOT_COUNT] = {
    {"DejaVuSans.ttf", 0, true},
    {"DejaVuSans-Bold.ttf", 0, false},
    {"DejaVuSans-Oblique.ttf", 0, false},
    {"DejaVuSans-BoldOblique.ttf", 0, false},
    {"wqy-microhei.ttc", 0, false},
};

const char* const SYSTEM_FONT_DIRS[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype/wqy",
    "/usr/share/fonts/truetype",
};

// Past this many cached glyph bitmaps the cache starts over; a screen's texts fit easily.
constexpr size_t GLYPH_CACHE_LIMIT = 4096;
// Larger sizes or pictures are clamped: a bad number must not exhaust memory.
constexpr float MAX_FONT_SIZE = 2048.0f;
// A full 8192 x 8192 picture at 4 bytes a pixel already takes 256 MiB.
constexpr int MAX_PICTURE_SIDE = 8192;

// Replaces NaN and both infinities; std::clamp alone does not catch a NaN.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Leading and letter spacing may stay negative; only the size has a range. The layout stores this
// copy as its format, so drawing uses the same size that was measured.
TextFormat sanitized(const TextFormat& f) {
    TextFormat out = f;
    out.size = std::clamp(finiteOr(f.size, 0.0f), 0.0f, MAX_FONT_SIZE);
    out.leading = finiteOr(f.leading, 0.0f);
    out.letterSpacing = finiteOr(f.letterSpacing, 0.0f);
    return out;
}

std::mutex g_defaultDirMutex;
std::string g_defaultAssetsDir;
// An empty folder can be set on purpose, so this flag, not an empty string, tells whether
// setAssetsDir was called.
bool g_defaultAssetsDirSet = false;

// Glyphs are drawn at quarter-pixel steps, so spacing stays even at any pen position.
constexpr int SUBPIXEL_STEPS = 4;

// Holds whatever changes the pixels of a glyph. bold and italic mean synthesised styles, not
// requested ones: a face that is bold by itself is stored with bold false. Colour is absent
// because the bitmaps hold coverage only.
struct GlyphKey {
    int face;
    uint32_t glyph;
    int size64;
    bool bold;
    bool italic;
    int subpixel;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<uint32_t>()(k.glyph);
        h = h * 31 + std::hash<int>()(k.size64);
        // Face and style flags share one number without overlap: face 4 with synthetic bold gives
        // 4 * 4 + 2 = 18.
        h = h * 31 + static_cast<size_t>(k.face) * 4 + (k.bold ? 2 : 0) + (k.italic ? 1 : 0);
        h = h * 31 + static_cast<size_t>(k.subpixel);
        return h;
    }
};

// One decoded character with the face that draws it.
struct ShapedChar {
    char32_t c = 0;
    // Counts code points of the decoded text, not bytes of the UTF-8 input.
    size_t sourceIndex = 0;
    int face = -1; // -1: no face has it; it takes no room and draws nothing
    uint32_t glyph = 0;
    // In pixels, with letter spacing and the extra width of synthetic bold included.
    float advance = 0.0f;
};

} // namespace

// The methods here do not lock; their callers in DeviceFonts hold the mutex. Even const calls need
// it, because they fill the caches, and rendering sets the size and loads a glyph in the shared
// FreeType face.
struct DeviceFonts::Impl {
    FT_Library library = nullptr;
    FontFace faces[SLOT_COUNT];
    std::vector<std::string> errors;

    mutable std::mutex mutex;
    mutable std::unordered_map<GlyphKey, GlyphBitmap, GlyphKeyHash> glyphCache;
    // Advances scale linearly with the size, so one entry serves every size of a glyph.
    mutable std::unordered_map<uint64_t, float> advanceCache; // (face << 32 | glyph) -> em fraction

    bool regularOpen() const { return faces[REGULAR].isOpen(); }

    // Face chain for a style: the styled face (or regular), then regular, then the fallback.
    int primarySlot(const TextFormat& f) const {
        // Bold italic falls back to the bold face, not to the italic one, and the slant is then
        // synthesised. REGULAR is returned even when that face is closed; metrics then come from
        // the fixed 0.9 and 0.25 of FontFace.
        const int want = f.bold ? (f.italic ? BOLD_ITALIC : BOLD) : (f.italic ? ITALIC : REGULAR);
        if (faces[want].isOpen()) return want;
        if (f.bold && f.italic && faces[BOLD].isOpen()) return BOLD;
        return REGULAR;
    }

    // Asks the face that really draws the glyph, so a regular or fallback face is thickened for
    // bold text while a bold one is not thickened twice.
    bool synthBold(int slot, const TextFormat& f) const { return f.bold && !faces[slot].isBold(); }
    bool synthItalic(int slot, const TextFormat& f) const { return f.italic && !faces[slot].isItalic(); }

    float advanceEm(int slot, uint32_t glyph) const {
        const uint64_t key = (static_cast<uint64_t>(slot) << 32) | glyph;
        auto it = advanceCache.find(key);
        if (it != advanceCache.end()) return it->second;
        const float a = faces[slot].advance(glyph);
        advanceCache.emplace(key, a);
        return a;
    }

    // Closed faces are skipped, and glyph index 0 means that the font lacks the character. REGULAR
    // can come up twice in the chain, which costs just a repeated lookup. The outputs are written
    // only on success.
    bool find(char32_t c, const TextFormat& f, int* slot, uint32_t* glyph) const {
        const int chain[] = {primarySlot(f), REGULAR, FALLBACK};
        for (int s : chain) {
            if (!faces[s].isOpen()) continue;
            if (uint32_t g = faces[s].glyphIndex(c); g != 0) {
                *slot = s;
                *glyph = g;
                return true;
            }
        }
        return false;
    }

    // A character that cannot be drawn still gets an entry, with face -1 and no advance, so the
    // wrapping rules see it as a neighbour.
    ShapedChar shape(char32_t c, size_t index, const TextFormat& f) const {
        ShapedChar sc;
        sc.c = c;
        sc.sourceIndex = index;
        // Tabs take the room of a blank; other control characters take none.
        const char32_t drawn = c == U'\t' ? U' ' : c;
        if (drawn < 0x20 || drawn == 0x7F) return sc;
        int slot = -1;
        uint32_t glyph = 0;
        if (!find(drawn, f, &slot, &glyph)) return sc;
        sc.face = slot;
        sc.glyph = glyph;
        // An advance of 0.6 em at size 20 with letter spacing 1 gives 0.6 * 20 + 1 = 13 pixels.
        // Synthetic bold adds its strength below, because the drawn outline grows by that much.
        sc.advance = advanceEm(slot, glyph) * f.size + f.letterSpacing;
        if (synthBold(slot, f)) sc.advance += FontFace::emboldenPixels(f.size);
        return sc;
    }

    // Splits a pen x into the whole pixel and the cached sub-pixel step.
    static void splitPen(float x, int* whole, int* step) {
        // floor instead of a cast keeps pens left of zero right: -0.3 gives the whole pixel -1 and
        // a rest of 0.7, which rounds to step 3.
        const float fl = std::floor(x);
        int s = static_cast<int>(std::lround((x - fl) * SUBPIXEL_STEPS));
        *whole = static_cast<int>(fl);
        // Rounding can reach a full pixel: 5.9 gives lround(3.6) = 4 steps, which becomes pixel 6
        // with step 0.
        if (s >= SUBPIXEL_STEPS) {
            s = 0;
            ++*whole;
        }
        *step = s;
    }

    // The reference points into the cache, and a later call may empty that cache. Finish with one
    // bitmap before asking for the next.
    const GlyphBitmap& bitmap(int slot, uint32_t glyph, const TextFormat& f, int step) const {
        const GlyphKey key{slot, glyph, static_cast<int>(std::lround(f.size * 64.0f)), synthBold(slot, f),
                           synthItalic(slot, f), step};
        auto it = glyphCache.find(key);
        if (it != glyphCache.end()) return it->second;
        // Must come before the insert, or the entry about to be returned would be destroyed with
        // the others.
        if (glyphCache.size() >= GLYPH_CACHE_LIMIT) glyphCache.clear();
        const float shift = static_cast<float>(step) / SUBPIXEL_STEPS;
        // Results without ink are stored as well, so a blank is not rendered again at each use.
        return glyphCache.emplace(key, faces[slot].render(glyph, f.size, key.bold, key.italic, shift)).first->second;
    }

    LineMetrics metricsOf(int slot, const TextFormat& f) const {
        LineMetrics m;
        const FontFace& face = faces[slot];
        m.ascent = face.ascent() * f.size;
        m.descent = face.descent() * f.size;
        m.leading = f.leading;
        return m;
    }

    LineMetrics primaryMetrics(const TextFormat& f) const { return metricsOf(primarySlot(f), f); }

    TextLayout layout(std::string_view utf8, const TextFormat& format, float wrapWidth, float alignWidth) const;
    TextBoxLayout layoutBox(std::string_view utf8, const TextFormat& format, const TextBoxParams& box) const;
    void draw(const TextLayout& layout, Image& image, float dx, float dy) const;
};

namespace {

// May a line end between chars[i - 1] and chars[i]?
bool breakBefore(const std::vector<ShapedChar>& chars, size_t i) {
    // Position 0 is no break, as it would leave an empty line behind.
    if (i == 0 || i >= chars.size()) return false;
    const char32_t a = chars[i - 1].c;
    const char32_t b = chars[i].c;
    // Tested before the blank on the left, so a run of blanks can only be broken after its last
    // one.
    if (isBlank(b)) return false; // blanks hang at the end of the line
    if (isBlank(a)) return true;
    // "well-known" may split after its hyphen, but "-5" stays whole after a blank or at the start
    // of a paragraph.
    if (a == U'-' && i >= 2 && !isBlank(chars[i - 2].c)) return true;
    // One wide neighbour is enough, unless punctuation binds the pair: an ideograph keeps a
    // following U+3002, and U+300C keeps what follows it.
    if ((isWideScript(a) || isWideScript(b)) && !noBreakBefore(b) && !noBreakAfter(a)) return true;
    return false;
}

// A half-open range of characters in one paragraph; begin equals end for an empty paragraph.
struct LineSpan {
    size_t begin;
    size_t end;
    bool soft; // ended by wrapping, not by a line break or the end of the text
};

// Greedy wrap of one paragraph into spans.
void wrapParagraph(const std::vector<ShapedChar>& chars, float wrapWidth, std::vector<LineSpan>& out) {
    // Each pass of the outer loop emits one span. It must end, because a wrap needs drawable,
    // which only an earlier character of the same line can set; a wrapped span thus holds at least
    // one character and start moves on.
    size_t start = 0;
    while (true) {
        // Without a limit the whole paragraph is one span. An empty paragraph yields a span too,
        // here or below, so blank lines keep their height.
        if (wrapWidth <= 0.0f) {
            out.push_back({start, chars.size(), false});
            return;
        }
        float width = 0.0f;
        size_t i = start;
        size_t lastBreak = 0; // 0: none yet on this line
        bool wrapped = false;
        bool drawable = false; // the line holds something drawn: only then is it worth breaking
        for (; i < chars.size(); ++i) {
            if (i > start && breakBefore(chars, i)) lastBreak = i;
            const ShapedChar& sc = chars[i];
            // Blanks never trigger a wrap themselves. With advances of 10 and a wrapWidth of 45,
            // "ab cde" reaches 40 after the c; the d would make 50, so the line ends at the break
            // before c (index 3) and the next one starts with "cde".
            if (sc.face >= 0 && !isBlank(sc.c) && width + sc.advance > wrapWidth && drawable) {
                // A word with no break point is cut before the character that does not fit. A
                // single glyph wider than the line stays on it, since drawable is still false at
                // that point.
                const size_t end = lastBreak > start ? lastBreak : i;
                out.push_back({start, end, true});
                start = end;
                wrapped = true;
                break;
            }
            width += sc.advance;
            drawable = drawable || sc.face >= 0;
        }
        if (!wrapped) {
            out.push_back({start, chars.size(), false});
            return;
        }
    }
}

} // namespace

TextLayout DeviceFonts::Impl::layout(std::string_view utf8, const TextFormat& givenFormat, float wrapWidth,
                                     float alignWidth) const {
    const TextFormat format = sanitized(givenFormat);
    wrapWidth = finiteOr(wrapWidth, 0.0f);
    alignWidth = finiteOr(alignWidth, 0.0f);
    TextLayout result;
    result.format = format;
    const std::u32string text = decodeUtf8(utf8);

    // Split into paragraphs at "\r\n", "\r" and "\n"; each is shaped and wrapped on its own.
    std::vector<std::vector<ShapedChar>> paragraphs(1);
    // Empty text keeps its one paragraph, and a trailing line break opens another empty one. There
    // is therefore at least one line, which result.lines.back() below depends on.
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (isLineBreak(c)) {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            paragraphs.emplace_back();
            continue;
        }
        paragraphs.back().push_back(shape(c, i, format));
    }

    const int primary = primarySlot(format);
    // The least height of each line, so empty lines and lines of fallback glyphs are not lower
    // than the primary face.
    const LineMetrics base = metricsOf(primary, format);
    float top = 0.0f;
    for (const auto& para : paragraphs) {
        std::vector<LineSpan> spans;
        wrapParagraph(para, wrapWidth, spans);
        for (const LineSpan& span : spans) {
            TextLine line;
            line.firstGlyph = result.glyphs.size();
            line.top = top;
            line.ascent = base.ascent;
            line.descent = base.descent;
            float pen = 0.0f;
            size_t inkEnd = span.end;
            // Blanks at a wrap are left out of the glyphs and the width, or they would push
            // centred and right-aligned lines to the left. Those before a real line break are
            // kept.
            if (span.soft)
                while (inkEnd > span.begin && isBlank(para[inkEnd - 1].c)) --inkEnd;
            // Runs to span.end, not inkEnd, so a dropped blank from the fallback face still counts
            // for the line's height.
            for (size_t i = span.begin; i < span.end; ++i) {
                const ShapedChar& sc = para[i];
                if (sc.face < 0) continue;
                if (sc.face != primary) {
                    const LineMetrics m = metricsOf(sc.face, format);
                    line.ascent = std::max(line.ascent, m.ascent);
                    line.descent = std::max(line.descent, m.descent);
                }
                if (i < inkEnd) {
                    PositionedGlyph g;
                    g.codepoint = sc.c;
                    g.face = sc.face;
                    g.glyphIndex = sc.glyph;
                    g.x = pen;
                    g.advance = sc.advance;
                    g.sourceIndex = sc.sourceIndex;
                    result.glyphs.push_back(g);
                    pen += sc.advance;
                }
            }
            line.glyphCount = result.glyphs.size() - line.firstGlyph;
            line.width = pen;
            line.baseline = top + line.ascent;
            top += line.ascent + line.descent + format.leading;
            result.lines.push_back(line);
        }
    }

    float textWidth = 0.0f;
    for (const TextLine& l : result.lines) textWidth = std::max(textWidth, l.width);
    result.textWidth = textWidth;
    const TextLine& last = result.lines.back();
    // Leading counts between lines but not after the last one: two lines with ascent 15, descent 4
    // and leading 2 give 21 + 19 = 40. A strongly negative leading could pull this below zero.
    result.textHeight = std::max(0.0f, last.top + last.ascent + last.descent);

    // Alignment waits for all lines, since the widest may set the width. A line wider than alignW
    // gets a negative x when centred or right-aligned: 120 in 100 centres at -10.
    const float alignW = alignWidth > 0.0f ? alignWidth : textWidth;
    for (TextLine& l : result.lines) {
        switch (format.align) {
        case TextAlign::Left: l.x = 0.0f; break;
        case TextAlign::Center: l.x = (alignW - l.width) / 2.0f; break;
        case TextAlign::Right: l.x = alignW - l.width; break;
        }
        for (size_t i = 0; i < l.glyphCount; ++i) {
            PositionedGlyph& g = result.glyphs[l.firstGlyph + i];
            g.x += l.x;
            // Set only now because a taller fallback glyph further along the line could still have
            // raised its ascent.
            g.baseline = l.baseline;
        }
    }
    return result;
}

TextBoxLayout DeviceFonts::Impl::layoutBox(std::string_view utf8, const TextFormat& format,
                                           const TextBoxParams& box) const {
    constexpr float G = TextBoxParams::GUTTER;
    const float boxW = finiteOr(box.width, 0.0f), boxH = finiteOr(box.height, 0.0f);
    const float minSize = std::clamp(finiteOr(box.minFontSize, 1.0f), 0.0f, MAX_FONT_SIZE);
    const float innerW = boxW - 2 * G;
    const float innerH = boxH - 2 * G;
    TextFormat f = sanitized(format);
    if (box.shrinkToFit && box.autoSize == AutoSize::None) {
        // No size whose plain line is taller than the box can fit: start below that bound.
        const LineMetrics m = primaryMetrics(f);
        const float perPixel = f.size > 0.0f ? m.height() / f.size : 0.0f;
        if (perPixel > 0.0f) {
            // With innerH 40 and 1.15 pixels of height per pixel of size, the bound is
            // floor(34.78) = 34, so a size of 60 skips 26 full layouts.
            const float bound = innerH > 0.0f ? std::floor(innerH / perPixel) : minSize;
            if (f.size > bound) f.size = std::max(minSize, bound);
        }
    }

    TextBoxLayout out;
    while (true) {
        // layout takes 0 as "do not wrap", so a box used up by its gutters passes a tiny width
        // instead.
        const float wrap = box.wordWrap ? std::max(innerW, 0.001f) : 0.0f;
        // A box that grows sideways has no fixed width yet; passing 0 aligns its lines inside the
        // widest one.
        const bool fitsWidth = box.autoSize == AutoSize::None || box.wordWrap;
        out.layout = layout(utf8, f, wrap, fitsWidth ? innerW : 0.0f);
        out.textWidth = out.layout.textWidth;
        out.textHeight = out.layout.textHeight;
        out.fontSize = f.size;
        // Shrinks by one pixel per pass and stops before going under minSize: from 12.5 with a
        // minimum of 8 the last try is 8.5, even if the text still overflows. The 0.01 absorbs
        // float rounding.
        if (box.shrinkToFit && box.autoSize == AutoSize::None && f.size - 1.0f >= minSize &&
            (out.textWidth > innerW + 0.01f || out.textHeight > innerH + 0.01f)) {
            f.size -= 1.0f;
            continue;
        }
        break;
    }

    out.width = boxW;
    out.height = boxH;
    out.offsetX = 0.0f;
    if (box.autoSize != AutoSize::None) {
        out.height = out.textHeight + 2 * G;
        // offsetX tells how far the resized box moves from its old left edge: going from 100 to 60
        // wide gives 20 for Center, 40 for Right and 0 otherwise. With word wrap the width stays
        // as given.
        if (!box.wordWrap) {
            out.width = out.textWidth + 2 * G;
            if (box.autoSize == AutoSize::Center) out.offsetX = (boxW - out.width) / 2.0f;
            if (box.autoSize == AutoSize::Right) out.offsetX = boxW - out.width;
        }
    }

    float dy = 0.0f;
    // About zero for an auto-sized box, so vertical alignment shows only at a fixed height. It is
    // negative when the text overflows: Center then spills over both edges, Bottom over the top.
    const float freeH = out.height - 2 * G - out.textHeight;
    if (box.verticalAlign == VerticalAlign::Center) dy = freeH / 2.0f;
    if (box.verticalAlign == VerticalAlign::Bottom) dy = freeH;
    // Lines and glyphs each carry their own positions, so both must move by the same amounts.
    for (TextLine& l : out.layout.lines) {
        l.x += G;
        l.top += G + dy;
        l.baseline += G + dy;
    }
    for (PositionedGlyph& g : out.layout.glyphs) {
        g.x += G;
        g.baseline += G + dy;
    }
    return out;
}

// Changes only the alpha byte of each pixel; the colour is already in the image that render
// creates.
void DeviceFonts::Impl::draw(const TextLayout& layout, Image& image, float dx, float dy) const {
    for (const PositionedGlyph& g : layout.glyphs) {
        // The layout comes from the caller, so its face number is checked before it indexes the
        // array.
        if (g.face < 0 || g.face >= SLOT_COUNT || !faces[g.face].isOpen()) continue;
        int pen = 0, step = 0;
        splitPen(g.x + dx, &pen, &step);
        const GlyphBitmap& bm = bitmap(g.face, g.glyphIndex, layout.format, step);
        if (bm.width == 0) continue;
        const int ox = pen + bm.left;
        // bm.top counts upwards from the baseline while image rows run down, hence the minus.
        // Vertical positions are rounded to whole pixels; only x has sub-pixel steps.
        const int oy = static_cast<int>(std::lround(g.baseline + dy)) - bm.top;
        // Clips to the picture: an ox of -3 starts at glyph column 3, and a glyph wholly outside
        // leaves an empty range.
        const int x0 = std::max(0, -ox), y0 = std::max(0, -oy);
        const int x1 = std::min(bm.width, image.width - ox), y1 = std::min(bm.height, image.height - oy);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint8_t cov = bm.coverage[static_cast<size_t>(y) * bm.width + x];
                if (cov == 0) continue;
                uint8_t& a = image.pixels[(static_cast<size_t>(oy + y) * image.width + (ox + x)) * 4 + 3];
                a = std::max(a, cov); // overlapping glyphs must not add up past opaque
            }
        }
    }
}

// Nothing here throws for a missing font: the slot stays closed and a message is kept for error().
DeviceFonts::DeviceFonts(std::vector<std::string> searchDirs) : _impl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&_impl->library) != 0) {
        _impl->library = nullptr;
        _impl->errors.push_back("cannot start FreeType");
        return;
    }
    namespace fs = std::filesystem;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        const FontFile& file = FONT_FILES[s];
        std::string lastError;
        bool opened = false;
        for (const std::string& dir : searchDirs) {
            std::error_code ec;
            const fs::path path = fs::path(dir) / file.name;
            // With the error_code overload a folder that cannot be examined counts as not having
            // the file, instead of throwing.
            if (!fs::is_regular_file(path, ec)) continue;
            if (_impl->faces[s].open(_impl->library, path.string(), file.index, &lastError)) {
                opened = true;
                break;
            }
        }
        if (!opened) {
            // lastError is set when a file was found but did not open, which does not end the
            // search through the other folders. If it is empty, the message names the folders
            // searched.
            std::string msg = lastError.empty() ? std::string("font ") + file.name + " not found" : lastError;
            if (lastError.empty()) {
                msg += " in";
                for (const std::string& dir : searchDirs) msg += " " + dir;
            }
            if (s == FALLBACK) msg += "; Chinese text will not draw";
            else if (!file.required) msg += "; the style is drawn from the regular face";
            _impl->errors.push_back(msg);
        }
    }
}

DeviceFonts::~DeviceFonts() {
    // Faces belong to the library and must go before it.
    for (FontFace& f : _impl->faces) f.close();
    // The FontFace destructors run later, with _impl, and find nothing left to close.
    if (_impl->library) FT_Done_FreeType(_impl->library);
}

std::vector<std::string> DeviceFonts::defaultSearchDirs(const std::string& assetsDir) {
    std::vector<std::string> dirs;
    if (!assetsDir.empty()) dirs.push_back((std::filesystem::path(assetsDir) / "fonts").string());
    for (const char* d : SYSTEM_FONT_DIRS) dirs.emplace_back(d);
    return dirs;
}

// After the first instance() a call still changes what assetsDir() returns, but not the fonts
// already loaded.
void DeviceFonts::setAssetsDir(const std::string& assetsDir) {
    std::lock_guard lock(g_defaultDirMutex);
    g_defaultAssetsDir = assetsDir;
    g_defaultAssetsDirSet = true;
}

std::string DeviceFonts::assetsDir() {
    std::lock_guard lock(g_defaultDirMutex);
    return g_defaultAssetsDirSet ? g_defaultAssetsDir : Options{}.resolvedAssetsDir();
}

DeviceFonts& DeviceFonts::instance() {
    static DeviceFonts fonts([] {
        std::lock_guard lock(g_defaultDirMutex);
        // Unset: the same folder the game's own assets come from by default.
        const std::string dir = g_defaultAssetsDirSet ? g_defaultAssetsDir : Options{}.resolvedAssetsDir();
        return defaultSearchDirs(dir);
    }());
    return fonts;
}

bool DeviceFonts::available() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->regularOpen();
}

// A message does not mean that text cannot be drawn: a missing italic face is reported while
// available() stays true.
std::string DeviceFonts::error() const {
    std::lock_guard lock(_impl->mutex);
    std::string all;
    for (const std::string& e : _impl->errors) all += (all.empty() ? "" : "\n") + e;
    return all;
}

LineMetrics DeviceFonts::lineMetrics(const TextFormat& format) const {
    std::lock_guard lock(_impl->mutex);
    return _impl->primaryMetrics(format);
}

TextLayout DeviceFonts::layout(std::string_view utf8, const TextFormat& format, float wrapWidth,
                               float alignWidth) const {
    std::lock_guard lock(_impl->mutex);
    return _impl->layout(utf8, format, wrapWidth, alignWidth);
}

TextBoxLayout DeviceFonts::layoutBox(std::string_view utf8, const TextFormat& format, const TextBoxParams& box) const {
    std::lock_guard lock(_impl->mutex);
    return _impl->layoutBox(utf8, format, box);
}

bool DeviceFonts::canDraw(char32_t c) const {
    std::lock_guard lock(_impl->mutex);
    int slot = 0;
    uint32_t glyph = 0;
    return _impl->find(c, TextFormat{}, &slot, &glyph);
}

std::u32string DeviceFonts::missingCharacters(std::string_view utf8) const {
    std::lock_guard lock(_impl->mutex);
    std::u32string missing;
    for (char32_t c : decodeUtf8(utf8)) {
        if (isLineBreak(c) || c == U'\t') continue;
        int slot = 0;
        uint32_t glyph = 0;
        // Lists each missing character once, in order of first appearance.
        if (!_impl->find(c, TextFormat{}, &slot, &glyph) && missing.find(c) == std::u32string::npos)
            missing.push_back(c);
    }
    return missing;
}

Image DeviceFonts::render(const TextLayout& layout, int width, int height, float dx, float dy) const {
    // draw keeps the larger of old alpha and coverage, so the picture has to start transparent;
    // the mask drops the top byte of the colour.
    Image image(std::clamp(width, 0, MAX_PICTURE_SIDE), std::clamp(height, 0, MAX_PICTURE_SIDE),
                layout.format.color & 0xFFFFFFu);
    dx = finiteOr(dx, 0.0f);
    dy = finiteOr(dy, 0.0f);
    std::lock_guard lock(_impl->mutex);
    _impl->draw(layout, image, dx, dy);
    return image;
}

Image DeviceFonts::render(const TextBoxLayout& box, int padding) const {
    padding = std::clamp(padding, 0, MAX_PICTURE_SIDE);
    const auto side = [&](float v) {
        // Clamped before the cast, as a float beyond the range of int has no defined conversion. A
        // width of 100.2 with padding 4 gives 101 + 8 = 109; sums above 8192 are cut by the other
        // overload, which also takes the lock.
        return static_cast<int>(std::ceil(std::clamp(finiteOr(v, 0.0f), 0.0f, float(MAX_PICTURE_SIDE)))) + 2 * padding;
    };
    const int w = side(box.width);
    const int h = side(box.height);
    return render(box.layout, w, h, static_cast<float>(padding), static_cast<float>(padding));
}

DeviceFonts::InkBounds DeviceFonts::inkBounds(const TextLayout& layout) const {
    std::lock_guard lock(_impl->mutex);
    // Inverted extremes let the first glyph set all four edges. The placement repeats that of draw
    // with no offset, so the bounds match the pixels; right and bottom are exclusive.
    InkBounds b{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                std::numeric_limits<int>::min()};
    bool any = false;
    for (const PositionedGlyph& g : layout.glyphs) {
        if (g.face < 0 || g.face >= SLOT_COUNT || !_impl->faces[g.face].isOpen()) continue;
        int pen = 0, step = 0;
        Impl::splitPen(g.x, &pen, &step);
        const GlyphBitmap& bm = _impl->bitmap(g.face, g.glyphIndex, layout.format, step);
        if (bm.width == 0) continue;
        const int ox = pen + bm.left;
        const int oy = static_cast<int>(std::lround(g.baseline)) - bm.top;
        b.left = std::min(b.left, ox);
        b.top = std::min(b.top, oy);
        b.right = std::max(b.right, ox + bm.width);
        b.bottom = std::max(b.bottom, oy + bm.height);
        any = true;
    }
    // Without any ink the extremes must not leak out, so zeros are returned, which empty() reports
    // as true.
    return any ? b : InkBounds{};
}

} // namespace plat
