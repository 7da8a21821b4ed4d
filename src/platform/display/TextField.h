#pragma once
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/gfx/Texture.h"
#include "platform/text/TextBox.h"
#include "platform/text/TextFormat.h"

namespace plat {

class DeviceFonts;

// A text field in the device font: a box (default 100 x 100) holding text in one format, laid
// out with a 2-pixel gutter. Width and height are the box's (writing them resizes the box rather
// than scaling). The picture of the text is made once per change (and per on-screen scale) and
// drawn from a texture.
class TextField : public DisplayObject {
public:
    TextField();
    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }
    // Uses these fonts instead of the process-wide ones (tests).
    void setFonts(const DeviceFonts* fonts);

    const std::string& text() const { return text_; }
    void setText(const std::string& utf8);
    // Markup is reduced to its text: tags dropped, <br> and </p> break lines, entities decoded.
    void setHtmlText(const std::string& html);
    void appendText(const std::string& utf8) { setText(text_ + utf8); }

    // The format for text set from now on; setTextFormat changes the current text's look.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    void setTextFormat(const TextFormat& f);
    const TextFormat& textFormat() const { return format_; }

    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    // Recorded for the screens' sake; the device font is always drawn antialiased.
    bool embedFonts = false;
    std::string antiAliasType = "normal";
    // Editable input fields (no caller edits text yet; recorded).
    std::string type = "dynamic";

    // The laid-out text's size without the gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;

    // How many times the text's picture has been made (caches are tested with it).
    int rasterCount() const { return rasterCount_; }

protected:
    Rect contentBounds() const override;
    bool hitContent(double x, double y) const override { return contentBounds().contains(x, y); }
    void renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) override;

private:
    const DeviceFonts& fonts() const;
    void relayout();

    const DeviceFonts* fonts_ = nullptr;
    std::string text_;
    TextFormat defaultFormat_;
    TextFormat format_;
    AutoSize autoSize_ = AutoSize::None;
    bool wordWrap_ = false;
    bool multiline_ = false;
    bool selectable_ = true;
    double boxW_ = 100, boxH_ = 100;
    TextBoxLayout layout_;
    bool pictureDirty_ = true;
    TexturePtr texture_;
    double rasterScale_ = 1;
    int rasterCount_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace plat
