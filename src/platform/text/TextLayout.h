#pragma once
#include "platform/text/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// One glyph placed by the layout. Coordinates are pixels, y grows downwards;
// (x, baseline) is the pen position the glyph is drawn at.
struct PositionedGlyph {
    char32_t codepoint = 0;
    int face = -1;            // face slot inside the DeviceFonts that made the layout
    uint32_t glyphIndex = 0;
    float x = 0.0f;
    float baseline = 0.0f;
    float advance = 0.0f;     // includes letter spacing
    size_t sourceIndex = 0;   // index of the character in the decoded text
};

// One line of the layout: glyphs [firstGlyph, firstGlyph + glyphCount).
struct TextLine {
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
    float x = 0.0f;       // left edge of the line's ink box after alignment
    float top = 0.0f;     // top of the line box
    float baseline = 0.0f;
    float width = 0.0f;   // sum of advances (trailing blanks of a wrapped line excluded)
    float ascent = 0.0f;
    float descent = 0.0f;
};

// Device-font text laid out in lines. Made by DeviceFonts; render it with the same instance.
struct TextLayout {
    TextFormat format;
    std::vector<PositionedGlyph> glyphs; // only drawable glyphs: no line breaks, no missing characters
    std::vector<TextLine> lines;         // at least one line, also for the empty text
    float textWidth = 0.0f;              // widest line
    float textHeight = 0.0f;             // line heights plus the leading between lines
};

} // namespace plat
