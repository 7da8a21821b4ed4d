/*
 * Adds the backdrop as an ordinary child, so a popup calls this before adding its own controls;
 * otherwise the picture would lie over them.
 */
#include "ui/PopupBackground.h"

#include "util/communication/AssetsZipDispenser.h"

void PopupBackground::add(plat::Sprite& popup, double width, double height) {
    auto bg = AssetsZipDispenser::getBitmap("commonPanel");
    if (bg->bitmapData()) {
        bg->setWidth(width);
        bg->setHeight(height);
    }
    bg->setAlpha(0.8);
    popup.addChild(bg);
    popup.graphics().beginFill(0x000000, 0);
    popup.graphics().drawRect(0, 0, width, height);
    popup.graphics().endFill();
}
