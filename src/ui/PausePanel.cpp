/*
 * Builds the pause popup in two layers, a frame shared with a subclass and the buttons of its own,
 * and turns a button press into an action name for the HUD. A press closes the popup first; the
 * HUD hears the action from the close callback.
 */
#include "ui/PausePanel.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "ui/PopupBackground.h"
#include "platform/display/MouseEvent.h"
#include "ui/hud/GameHud.h"
#include "util/communication/AssetsZipDispenser.h"

PausePanel::PausePanel(std::shared_ptr<LevelData> levelData, std::weak_ptr<GameHud> hud)
    : _levelData(std::move(levelData)), _hud(std::move(hud)) {
    makeFrame();
    makeGUI();
    finish();
}

// Stops after the frame: the subclass adds its controls and then calls finish(), without which no
// click is heard.
PausePanel::PausePanel(std::weak_ptr<GameHud> hud) : _hud(std::move(hud)) { makeFrame(); }

PausePanel::~PausePanel() { removeEventListener(_clickListener); }

void PausePanel::makeFrame() {
    PopupBackground::add(*this, WIDTH, HEIGHT);

    auto logo = AssetsZipDispenser::getBitmap("logo_rend");
    logo->setScale(0.75);
    logo->setX(40);
    logo->setY(30);
    addChild(logo);

    _menu = BitmapButton::create("btnClose");
    _menu->setX(WIDTH - _menu->width() - 15);
    _menu->setY(15);
    addChild(_menu);
}

void PausePanel::makeGUI() {
    _restart = BitmapButton::create("btnRestart");
    _restart->setX(80);
    _restart->setY(HEIGHT - _restart->height() - 50);
    addChild(_restart);
    _resume = BitmapButton::create("btnContinue");
    _resume->setX(WIDTH - _resume->width() - 80);
    _resume->setY(HEIGHT - _resume->height() - 50);
    addChild(_resume);
}

void PausePanel::finish() {
    setScale(TorvexBrovik::scaleRatio());
    _clickListener = addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) { onBtn(e); });
}

void PausePanel::closeWith(const std::string& action) {
    UILayer* layer = TorvexBrovik::uiLayer();
    if (!layer) return;
    // The callback holds copies and no pointer to the panel, so it does not need the popup to be
    // alive; a HUD already gone is skipped.
    layer->popClose([hud = _hud, action] {
        if (auto h = hud.lock()) h->onPausePanel(action);
    });
}

void PausePanel::onBtn(plat::Event& e) {
    auto* target = e.targetAs<BitmapButton>();
    if (!target) return;
    if (target == _menu.get())
        closeWith("menu");
    else if (target == _restart.get())
        closeWith("restart");
    else if (target == _resume.get())
        closeWith("resume");
}
