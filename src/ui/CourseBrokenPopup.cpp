#include "ui/CourseBrokenPopup.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/Localization.h"

namespace {
// The reason in lines of about `width` characters, broken at spaces: one long line would make
// the label shrink until it cannot be read.
std::string wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}
} // namespace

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
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();

    _label = StdLabel::create(Localization::getTranslation("course_broken") + "\n" + wrapped(reason, 40), "", 30 * ratio, 0xFFFFFF, true);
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
    if (_back) _back->removeEventListeners(plat::MouseEvent::CLICK);
}
