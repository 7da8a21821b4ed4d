/*
 * Adds a named picture to a sprite, or draws a plain panel in its place, and makes text fields
 * with a common format. Callers add their own children afterwards, so those lie above the picture.
 */
#include "cn/Quenzel/ui/VrinDraw.h"

#include "cn/Quenzel/VrinPictures.h"
#include "platform/display/Bitmap.h"

void VrinDraw::picture(plat::Sprite& into, const std::string& name, double w, double h, uint32_t fallbackColour,
                       double radius) {
    if (auto image = VrinPictures::get(name)) {
        auto bmp = plat::Bitmap::create(image, true);
        bmp->name = name;
        bmp->setWidth(w);
        bmp->setHeight(h);
        into.addChild(bmp);
        return;
    }
    auto& g = into.graphics();
    g.beginFill(fallbackColour, 1);
    // The corner size is passed as a diameter, hence twice the radius.
    g.drawRoundRect(0, 0, w, h, radius * 2);
    g.endFill();
}

std::shared_ptr<plat::TextField> VrinDraw::text(double width, double size, uint32_t colour, bool bold, plat::TextAlign align,
                                                bool wrap) {
    auto tf = plat::TextField::create();
    plat::TextFormat f;
    f.size = static_cast<float>(size);
    f.color = colour;
    f.bold = bold;
    f.align = align;
    f.leading = static_cast<float>(size * 0.2);
    tf->setDefaultTextFormat(f);
    tf->setWordWrap(wrap);
    tf->setMultiline(true);
    tf->setSelectable(false);
    tf->setWidth(width);
    if (wrap) {
        tf->setAutoSize(plat::AutoSize::Left); // wraps at the width, grows downwards
    } else {
        tf->setAutoSize(plat::AutoSize::None);
        // One line's height: size 26 gives 41.7. Only the wrapping branch grows with its text.
        // VrinButton::setCaption repeats this formula when it shrinks the font, so change both
        // together.
        tf->setHeight(size * 1.45 + 4);
    }
    return tf;
}
