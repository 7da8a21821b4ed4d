/*
 * Builds a clickable picture with an optional caption and brightens it under the pointer. Both
 * ways of making one end in build, which fetches the picture by name, lays the caption over it and
 * hooks up the pointer listeners. The picture can be exchanged later through setBitmap, while the
 * caption object stays the same.
 */
#include "util/gui/BitmapButton.h"

#include "platform/display/BevelFilter.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"

BitmapButton::BitmapButton(const std::string& picture, std::optional<std::string> caption, double fontSize,
                           uint32_t colour, bool multiline)
    : picture_(picture) {
    build(std::move(caption), fontSize, colour, multiline);
}

std::shared_ptr<BitmapButton> BitmapButton::create(const std::string& picture, std::optional<std::string> caption,
                                                   double fontSize, uint32_t colour, bool multiline) {
    return std::make_shared<BitmapButton>(picture, std::move(caption), fontSize, colour, multiline);
}

void BitmapButton::build(std::optional<std::string> caption, double fontSize, uint32_t colour, bool multiline) {
    bitmap_ = plat::Bitmap::create(AssetsZipDispenser::getBitmapData(picture_), true);
    addChild(bitmap_);
    // Without a caption lbl_ stays null, so label() and getTf() return null.
    if (caption) {
        lbl_ = StdLabel::create("", "", fontSize, colour, false);
        if (multiline) {
            lbl_->setWordWrap(true);
            lbl_->setMultiline(true);
            // The width is fixed before the text is set so that the text wraps inside the picture:
            // 195 for a picture 200 wide.
            lbl_->setWidth(bitmap_->width() - 5);
            lbl_->changeAlign(plat::TextAlign::Center);
            lbl_->setHtmlText(*caption + " ");
        } else {
            lbl_->setText(*caption + " ");
        }
        lbl_->setFilters(captionFilters());
        // Centring needs the label's final size, so it comes after the text and filters are set.
        lbl_->setX((bitmap_->width() - lbl_->width()) / 2);
        lbl_->setY((bitmap_->height() - lbl_->height()) / 2);
        addChild(lbl_);
    }
    // Listeners die with the button; nothing outside holds them.
    addEventListener(plat::MouseEvent::MOUSE_OVER, [this](plat::Event&) { tint(1.2); });
    addEventListener(plat::MouseEvent::MOUSE_OUT, [this](plat::Event&) { tint(1); });
    buttonMode = true;
    useHandCursor = true;
    // The button itself is then the mouse target, not the picture or caption inside it.
    setMouseChildren(false);
}

plat::FilterList BitmapButton::captionFilters() {
    return {plat::BevelFilter::make(2, 85, 0xFDE071, 1, 0xBE660E, 1, 10, 10, 2), plat::GlowFilter::make(0x2C1902, 1, 4, 4, 12)};
}

void BitmapButton::tint(double m) {
    plat::ColorTransform ct = colorTransform();
    // The multipliers are overwritten, not multiplied up, so tint(1) restores normal brightness;
    // alpha and offsets stay as they were.
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = m;
    setColorTransform(ct);
}

void BitmapButton::setBitmap(const std::string& picture) {
    picture_ = picture;
    // The caption is not centred again: it keeps the place worked out from the first picture's
    // size.
    bitmap_->setBitmapData(AssetsZipDispenser::getBitmapData(picture));
}
