#pragma once
#include "platform/image/Image.h"
#include "platform/text/LineMetrics.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The device font: DejaVu Sans (regular, bold, oblique) with WenQuanYi Micro Hei for every
// character DejaVu lacks (Chinese). Measures, lays out and rasterises UTF-8 text without any
// window or GL context. Thread-safe; glyph bitmaps and advances are cached.
class DeviceFonts {
public:
    // Font files are looked for in each folder in turn (the first that holds a file wins).
    explicit DeviceFonts(std::vector<std::string> searchDirs);
    ~DeviceFonts();
    DeviceFonts(const DeviceFonts&) = delete;
    DeviceFonts& operator=(const DeviceFonts&) = delete;

    // The process-wide instance. Its folders are <assetsDir>/fonts, then the system font folders.
    // Call setAssetsDir before the first instance(); without it the default assets folder of
    // plat::Options is used (--assets aside: TORVEX_ASSET_DIR, else "assets" near the executable).
    static DeviceFonts& instance();
    static void setAssetsDir(const std::string& assetsDir);
    // The assets folder the fonts come from: the one set, else the default one.
    static std::string assetsDir();
    // <assetsDir>/fonts (when assetsDir is not empty) followed by the system font folders.
    static std::vector<std::string> defaultSearchDirs(const std::string& assetsDir);

    // False when the regular face could not be opened; error() then says which file and why.
    // Layouts still work (empty glyph lists, metrics from the size alone).
    bool available() const;
    std::string error() const;

    LineMetrics lineMetrics(const TextFormat& format) const;

    // Lays text out from (0, 0). Breaks lines at "\n", "\r" and "\r\n"; with wrapWidth > 0 also
    // wraps (Latin at blanks, CJK between any two characters). Lines are aligned inside
    // alignWidth, or inside the widest line when alignWidth <= 0.
    TextLayout layout(std::string_view utf8, const TextFormat& format, float wrapWidth = 0.0f,
                      float alignWidth = 0.0f) const;

    // Lays text out in a text field's box (gutter, auto-size, word wrap, vertical alignment,
    // shrink-to-fit).
    TextBoxLayout layoutBox(std::string_view utf8, const TextFormat& format, const TextBoxParams& box) const;

    // Characters of the text that no face can draw (line breaks and tabs are not counted).
    std::u32string missingCharacters(std::string_view utf8) const;
    bool canDraw(char32_t c) const;

    // Rasterises a layout into a width x height picture, glyphs moved by (dx, dy): straight RGBA in
    // the format's colour, alpha = coverage, fully transparent elsewhere.
    Image render(const TextLayout& layout, int width, int height, float dx = 0.0f, float dy = 0.0f) const;
    // The box's picture, ceil(width) x ceil(height), with `padding` transparent pixels added on
    // every side (room for glows and shadows).
    Image render(const TextBoxLayout& box, int padding = 0) const;

    // Pixel bounds of the drawn ink of a layout, relative to its origin (empty when nothing draws).
    struct InkBounds {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool empty() const { return right <= left || bottom <= top; }
    };
    InkBounds inkBounds(const TextLayout& layout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace plat
