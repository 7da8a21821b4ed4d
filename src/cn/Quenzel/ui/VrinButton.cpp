/*
 * Draws a button as a picture with a caption above it, and shrinks the caption's font until it
 * fits.
 */
#include "cn/Quenzel/ui/VrinButton.h"

#include "cn/Quenzel/ui/VrinDraw.h"

VrinButton::VrinButton(const std::string& picture, double w, double h, uint32_t fallbackColour) : w_(w), h_(h) {
    // A radius of half the height gives the fallback panel round ends.
    VrinDraw::picture(*this, picture, w, h, fallbackColour, h / 2);
    caption_ = VrinDraw::text(w, 26, 0xFFFFFF, true, plat::TextAlign::Center);
    caption_->setMouseEnabled(false);
    addChild(caption_);
    setCaption("");
}

void VrinButton::setCaption(const std::string& text) {
    // A long caption gets a smaller font rather than running off the button.
    plat::TextFormat f = caption_->defaultTextFormat();
    f.size = 26;
    caption_->setDefaultTextFormat(f);
    caption_->setText(text);
    // Goes from 26 down to 12 in steps of 2, keeping 28 of the width free. At 12 it stops even if
    // the caption is still too wide.
    while (caption_->textWidth() > w_ - 28 && f.size > 12) {
        f.size -= 2;
        caption_->setDefaultTextFormat(f);
        caption_->setTextFormat(f);
        caption_->setHeight(f.size * 1.45 + 4);
    }
    caption_->setY((h_ - caption_->height()) / 2 - 2);
}
