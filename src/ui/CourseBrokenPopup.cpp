/*
 * Lays out a message panel whose measures all scale with scaleRatio: background, then the text,
 * then a back button, the last two centred across. A click closes the popup through the UI layer,
 * which is handed the state change as a callback.
 */
#include "ui/CourseBrokenPopup.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/Localization.h"

CourseBrokenPopup::CourseBrokenPopup(const std::string& reason) {
    const double ratio = TorvexBrovik::scaleRatio();
    const double w = 700 * ratio, h = 360 * ratio;
    auto bg = AssetsZipDispenser::getBitmap("commonPanel");
    if (bg->bitmapData()) {
        bg->setWidth(w);
        bg->setHeight(h);
    }
    bg->setAlpha(0.8);
    addChild(bg);
    // Fully transparent, but gives the sprite its whole panel area even without the background
    // picture.
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();

    // Broken into lines across the panel: one long line would make the label shrink until it
    // could not be read.
    _label = StdLabel::create("", "", 30 * ratio, 0xFFFFFF, true);
    _label->setWordWrap(true);
    _label->setMultiline(true);
    _label->setWidth(w - 60 * ratio);
    _label->changeAlign(plat::TextAlign::Center);
    _label->setText(Localization::getTranslation("course_broken") + "\n" + reason);
    // At ratio 1 this caps the text at 640 x 200, so from y 40 it ends by 240 and leaves the rest
    // to the button.
    _label->enforceMaxSize(w - 60 * ratio, h - 160 * ratio);
    _label->setX((w - _label->width()) / 2);
    _label->setY(40 * ratio);
    addChild(_label);

    _back = BitmapButton::create("btnBack");
    _back->setScale(ratio);
    _back->setX((w - _back->width()) / 2);
    _back->setY(h - _back->height() - 30 * ratio);
    addChild(_back);
    _back->addEventListener(plat::MouseEvent::CLICK, [](plat::Event&) {
        // Slides out first; the course select then replaces the run.
        if (auto* layer = TorvexBrovik::uiLayer())
            layer->popClose([] { TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT); });
    });
}

CourseBrokenPopup::~CourseBrokenPopup() {
    // The button is shared through backButton() and can outlive the popup, so its click listeners
    // are dropped here.
    if (_back) _back->removeEventListeners(plat::MouseEvent::CLICK);
}
