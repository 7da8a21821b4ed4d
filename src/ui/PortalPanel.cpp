/*
 * Puts a message and two choices on the frame inherited from the pause popup, and overrides the
 * click handling so that the buttons report this popup's own actions.
 */
#include "ui/PortalPanel.h"

#include "util/data/Localization.h"
#include "util/gui/StdLabel.h"

PortalPanel::PortalPanel(std::weak_ptr<GameHud> hud) : PausePanel(std::move(hud)) {
    makeGUI();
    finish();
}

void PortalPanel::makeGUI() {
    auto label = StdLabel::create(Localization::getTranslation("goto_hidden_level"), "", 45, 0xFFFFFF);
    label->setX((WIDTH - label->width()) / 2);
    label->setY((HEIGHT - label->height()) / 2);
    addChild(label);
    _resume = BitmapButton::create("btnContinue");
    _resume->setX(WIDTH - _resume->width() - 80);
    // Sits above the middle: a button 100 high gets y 94.5 out of a height of 489.
    _resume->setY(HEIGHT / 2 - _resume->height() - 50);
    addChild(_resume);
    _secretLevel = BitmapButton::create("btnHidddenLevel");
    _secretLevel->setX(80);
    _secretLevel->setY(HEIGHT - _secretLevel->height() - 50);
    addChild(_secretLevel);
}

void PortalPanel::onBtn(plat::Event& e) {
    auto* target = e.targetAs<BitmapButton>();
    if (!target) return;
    // _restart stays empty here and is not asked for.
    if (target == _secretLevel.get())
        closeWith("portal");
    else if (target == _resume.get())
        closeWith("resume");
    else if (target == _menu.get())
        closeWith(""); // the close button carries on like continue
}
