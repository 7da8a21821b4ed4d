#pragma once
#include "platform/text/TextAlign.h"
#include "platform/text/TextLayout.h"

namespace plat {

// How a text field sizes itself to its text.
enum class AutoSize {
    None,   // the box keeps its size
    Left,   // the box fits the text and keeps its left edge
    Center, // ... keeps its horizontal centre
    Right,  // ... keeps its right edge
};

// A text field's box: the classic runtime's rules, text inset by a 2-pixel gutter on every side.
struct TextBoxParams {
    float width = 100.0f;
    float height = 100.0f;
    AutoSize autoSize = AutoSize::None;
    bool wordWrap = false;          // wrap at width - 2 * GUTTER
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool shrinkToFit = false;       // lower the font size by whole pixels until the text fits the box
    float minFontSize = 1.0f;       // shrinking stops here

    static constexpr float GUTTER = 2.0f;
};

// Result of DeviceFonts::layoutBox: glyph positions are in box coordinates (gutter included).
struct TextBoxLayout {
    TextLayout layout;
    float width = 0.0f;    // the box after auto-size
    float height = 0.0f;
    float offsetX = 0.0f;  // how far auto-size moved the box's left edge (Center, Right)
    float fontSize = 0.0f; // the size used (smaller than the format's after shrinking)
    float textWidth = 0.0f;
    float textHeight = 0.0f;
};

} // namespace plat
