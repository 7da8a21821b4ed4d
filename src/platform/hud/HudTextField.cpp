/*
 * Lays out and draws text in one of two ways, chosen by whether the registry has a bitmap font of
 * the given name. Setters only mark state as stale; ensureLayout() does the work later, when
 * something measures or draws. A bitmap font is drawn as one quad per glyph from shared page
 * textures, tinted with the colour. The device font is rendered into a single picture that is kept
 * as a texture and drawn whole.
 */
#include "platform/hud/HudTextField.h"

#include <cmath>

#include "platform/gfx/Renderer.h"
#include "platform/hud/FontPageTextures.h"
#include "platform/text/BitmapFontRegistry.h"
#include "platform/text/DeviceFonts.h"

namespace plat {

HudTextField::HudTextField(double width, double height, std::string text, std::string fontName, double fontSize,
                           uint32_t color, bool bold)
    : text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize), color_(color & 0xFFFFFF), bold_(bold),
      boxW_(width), boxH_(height) {}

void HudTextField::changed() { dirty_ = true; }

void HudTextField::setText(const std::string& t) {
    if (t != text_) text_ = t, changed();
}
void HudTextField::setFontName(const std::string& f) {
    if (f != fontName_) fontName_ = f, changed();
}
// NaN and infinity are refused and the old size stays; NaN would otherwise differ from every value
// and force a new layout on each call.
void HudTextField::setFontSize(double s) {
    if (s != fontSize_ && std::isfinite(s)) fontSize_ = s, changed();
}
void HudTextField::setColor(uint32_t c) {
    // The top byte is dropped before comparing, so 0xFF112233 and 0x112233 count as the same
    // colour.
    c &= 0xFFFFFF;
    // A bitmap font is tinted at draw time; the device font's picture carries the colour.
    if (c != color_) color_ = c, pictureDirty_ = true;
}
void HudTextField::setBold(bool b) {
    if (b != bold_) bold_ = b, changed();
}
void HudTextField::setHAlign(TextAlign a) {
    if (a != hAlign_) hAlign_ = a, changed();
}
void HudTextField::setVAlign(VerticalAlign a) {
    if (a != vAlign_) vAlign_ = a, changed();
}
void HudTextField::setAutoScale(bool on) {
    if (on != autoScale_) autoScale_ = on, changed();
}
void HudTextField::setWordWrap(bool on) {
    if (on != wordWrap_) wordWrap_ = on, changed();
}
void HudTextField::setBoxSize(double w, double h) {
    if (w != boxW_ || h != boxH_) boxW_ = w, boxH_ = h, changed();
}

// Must run before either layout is read. It refreshes just one of them, the one that matches
// font_, so readers have to branch on font_ in the same way.
void HudTextField::ensureLayout() {
    // A font registered again under the same name replaces the one laid out with.
    auto font = BitmapFontRegistry::instance().find(fontName_);
    if (!dirty_ && font == font_) return;
    dirty_ = false;
    // A new layout also makes the device font's picture stale, even when the colour is unchanged.
    pictureDirty_ = true;
    // The textures belong to the previous font's pages; draw() fills the emptied list again from
    // the new font.
    if (font != font_) pageTextures_.clear();
    font_ = font;
    ++rebuilds_;
    if (font_) {
        BitmapTextOptions o;
        o.size = static_cast<float>(fontSize_);
        o.width = static_cast<float>(boxW_);
        o.height = static_cast<float>(boxH_);
        o.align = hAlign_;
        o.verticalAlign = vAlign_;
        o.shrinkToFit = autoScale_;
        o.wordWrap = wordWrap_;
        bitmapLayout_ = font_->layout(text_, o);
    } else {
        TextFormat f;
        f.font = fontName_;
        f.size = static_cast<float>(fontSize_);
        f.color = color_;
        f.bold = bold_;
        f.align = hAlign_;
        TextBoxParams p;
        p.width = static_cast<float>(boxW_);
        p.height = static_cast<float>(boxH_);
        p.wordWrap = wordWrap_;
        p.verticalAlign = vAlign_;
        p.shrinkToFit = autoScale_;
        deviceLayout_ = DeviceFonts::instance().layoutBox(text_, f, p);
    }
}

bool HudTextField::usesBitmapFont() {
    ensureLayout();
    return font_ != nullptr;
}

double HudTextField::drawnFontSize() {
    ensureLayout();
    return font_ ? bitmapLayout_.size : deviceLayout_.fontSize;
}

// Joins the glyph quads or, for the device font, the line boxes, each as tall as its ascent plus
// descent. Text without either gives a default Rect.
Rect HudTextField::textBounds() {
    ensureLayout();
    Rect r;
    if (font_) {
        for (auto& q : bitmapLayout_.quads) r = r.united(Rect{q.x, q.y, q.width, q.height});
    } else {
        for (auto& line : deviceLayout_.layout.lines)
            r = r.united(Rect{line.x, line.top, line.width, static_cast<double>(line.ascent + line.descent)});
    }
    return r;
}

void HudTextField::draw(Renderer& r, const Matrix2D& m, double alpha) {
    ensureLayout();
    ColorTransform ct;
    ct.alphaMultiplier = alpha;
    if (font_) {
        // Each colour channel becomes a factor from 0 to 1: 0xFF8000 gives 1.0, about 0.502 and 0.
        // The device font's path leaves these factors at their defaults, as its picture is already
        // coloured.
        ct.redMultiplier = ((color_ >> 16) & 0xFF) / 255.0;
        ct.greenMultiplier = ((color_ >> 8) & 0xFF) / 255.0;
        ct.blueMultiplier = (color_ & 0xFF) / 255.0;
        // Held here: a texture must outlive the batch that draws from it.
        if (pageTextures_.size() != font_->pageCount()) {
            pageTextures_.clear();
            for (size_t i = 0; i < font_->pageCount(); ++i) pageTextures_.push_back(FontPageTextures::get(font_, i));
        }
        for (auto& q : bitmapLayout_.quads) {
            // A glyph with an invalid page, or one whose page has no texture, is left out while
            // the others are still drawn.
            if (q.page < 0 || static_cast<size_t>(q.page) >= pageTextures_.size()) continue;
            const TexturePtr& page = pageTextures_[static_cast<size_t>(q.page)];
            if (!page) continue;
            double tw = page->width(), th = page->height();
            // The source rectangle is given as fractions of the page: srcX 64 on a page 256 wide
            // becomes 0.25.
            r.drawQuad(*page, true, m, Rect{q.x, q.y, q.width, q.height},
                       Rect{q.srcX / tw, q.srcY / th, q.srcWidth / tw, q.srcHeight / th}, ct);
        }
        return;
    }
    if (pictureDirty_) {
        pictureDirty_ = false;
        ++r.stats().textRebuilds;
        if (deviceLayout_.layout.format.color != color_) {
            // Colour changes alone skip the layout; the picture needs it.
            deviceLayout_.layout.format.color = color_;
        }
        Image pic = DeviceFonts::instance().render(deviceLayout_, 0);
        // An empty picture drops the texture, so nothing is drawn below; otherwise an existing
        // texture is reused with new contents.
        if (pic.empty())
            picture_.reset();
        else if (picture_)
            picture_->upload(pic);
        else
            picture_ = Texture::fromImage(pic);
    }
    if (!picture_) return;
    r.drawQuad(*picture_, true, m, Rect{0, 0, static_cast<double>(picture_->width()), static_cast<double>(picture_->height())},
               Rect{0, 0, 1, 1}, ct);
}

// Adds the settings rather than the finished layout, so the method can stay const and needs no
// ensureLayout().
void HudTextField::addToKey(PictureKey& key) const {
    HudObject::addToKey(key);
    key.add(text_);
    key.add(fontName_);
    key.add(fontSize_);
    key.add(color_);
    key.add(bold_);
    key.add(static_cast<int>(hAlign_));
    key.add(static_cast<int>(vAlign_));
    key.add(autoScale_);
    key.add(wordWrap_);
    key.add(boxW_);
    key.add(boxH_);
}

} // namespace plat
