#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/hud/HudObject.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/TextAlign.h"
#include "platform/text/TextBox.h"

namespace plat {

// Text in a box of the HUD layer: in a bitmap font registered under fontName (see
// BitmapFontRegistry), or in the device font when no bitmap font has that name. Aligned in the
// box horizontally and vertically; with autoScale the size shrinks until the text fits (on
// one line when word wrap is off).
// The layout (and, for the device font, the picture) is made again only after a change.
class HudTextField : public HudObject {
public:
    HudTextField(double width, double height, std::string text = "", std::string fontName = "_sans", double fontSize = 12,
                 uint32_t color = 0x000000, bool bold = false);
    static std::shared_ptr<HudTextField> create(double width, double height, std::string text = "",
                                                std::string fontName = "_sans", double fontSize = 12,
                                                uint32_t color = 0x000000, bool bold = false) {
        return std::make_shared<HudTextField>(width, height, std::move(text), std::move(fontName), fontSize, color, bold);
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const std::string& fontName() const { return fontName_; }
    void setFontName(const std::string& f);
    double fontSize() const { return fontSize_; }
    void setFontSize(double s);
    uint32_t color() const { return color_; }
    void setColor(uint32_t c);
    bool bold() const { return bold_; }
    void setBold(bool b);
    TextAlign hAlign() const { return hAlign_; }
    void setHAlign(TextAlign a);
    VerticalAlign vAlign() const { return vAlign_; }
    void setVAlign(VerticalAlign a);
    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setBoxSize(double w, double h);

    // Where the text's glyphs lie in the box (local space).
    Rect textBounds();
    // The size the text is drawn at (smaller than fontSize after shrinking).
    double drawnFontSize();
    bool usesBitmapFont();
    int rebuildCount() const { return rebuilds_; }

protected:
    Rect localRect() const override { return {0, 0, boxW_, boxH_}; }
    void draw(Renderer& r, const Matrix2D& m, double alpha) override;
    void addToKey(PictureKey& key) const override;

private:
    void changed();
    void ensureLayout();

    std::string text_, fontName_;
    double fontSize_;
    uint32_t color_;
    bool bold_;
    TextAlign hAlign_ = TextAlign::Center;
    VerticalAlign vAlign_ = VerticalAlign::Center;
    bool autoScale_ = false;
    bool wordWrap_ = true;
    double boxW_, boxH_;

    bool dirty_ = true;
    bool pictureDirty_ = true;
    std::shared_ptr<BitmapFont> font_;
    BitmapTextLayout bitmapLayout_;
    TextBoxLayout deviceLayout_;
    TexturePtr picture_;
    std::vector<TexturePtr> pageTextures_;
    int rebuilds_ = 0;
};

using HudTextFieldPtr = std::shared_ptr<HudTextField>;

} // namespace plat
