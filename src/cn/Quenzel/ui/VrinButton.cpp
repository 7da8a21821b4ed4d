#include "cn/Quenzel/ui/VrinButton.h"

#include "cn/Quenzel/ui/VrinDraw.h"

VrinButton::VrinButton(const std::string& picture, double w, double h, uint32_t fallbackColour) : w_(w), h_(h) {
    VrinDraw::picture(*this, picture, w, h, fallbackColour, h / 2);
    caption_ = VrinDraw::text(w, 26, 0xFFFFFF, true, plat::TextAlign::Center);
    caption_->setMouseEnabled(false);
    addChild(caption_);
    setCaption("");
}

void VrinButton::setCaption(const std::string& text) {
    caption_->setText(text);
    caption_->setY((h_ - caption_->height()) / 2 - 2);
}
