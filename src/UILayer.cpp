/*
 * Swaps the panels of the game's states and runs the loading overlay and a single popup sheet over
 * them. update() reads the global state, asks makePanel() for a fresh panel and puts the settings
 * button and oil gauge back on top. The sheet hangs on the root object, not on this layer, so
 * popUp() refuses while popupScreen_ is set, and popClose(), removePopup() and the destructor each
 * take the sheet off its parent. A popup that muted sound leaves muteSound_ set; both closing
 * methods then restore the player's stored switches.
 */
#include "UILayer.h"

#include "AudioHub.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "platform/display/MouseEvent.h"
#include "platform/stage/StageFrame.h"
#include "ui/OilMeter.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"
#include "ui/PanelSetting.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/LoadingSymbol.h"
#include "util/gui/ScreenTime.h"

namespace {
// The player's stored switch: on unless the profile says "t".
bool storedOn(const std::string& key) {
    if (!Persistent::isOpen()) return true;
    // The keys passed in say "muted", so the answer is inverted: "t" under sound_muted gives
    // false, while "f", another text or a missing key gives true.
    return Persistent::getPlayerProfile().getString(key).value_or("f") != "t";
}
} // namespace

// The background is drawn first because update() places the oil gauge by the layer's own width().
UILayer::UILayer() { TorvexBrovik::drawCommonBg(*this, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight()); }

UILayer::~UILayer() {
    // The sheet is a child of the root object, so it would stay there after this layer is gone.
    // Its slide is cancelled before it is taken out.
    if (popupScreen_) {
        ScreenTime::tweener().cancelTarget(popupScreen_);
        if (auto* p = popupScreen_->parent()) p->removeChild(popupScreen_.get());
    }
}

std::shared_ptr<plat::DisplayObject> UILayer::makePanel(const std::string& state) {
    if (state == TorvexBrovik::MENU_OPTION_MAIN) return std::make_shared<PanelMenu>();
    if (state == TorvexBrovik::MENU_OPTION_LEVEL_SELECT) return std::make_shared<PanelLevels>();
    if (state == TorvexBrovik::MENU_OPTION_CAR_SELECT || state == TorvexBrovik::GAME) {
        // Both steps may come back empty, a state without a factory or a factory that makes
        // nothing, and either way the plain panel below is used.
        if (auto factory = TorvexBrovik::panelFactory(state)) {
            if (auto made = factory()) return made;
        }
        // Until that screen exists: an empty screen-sized panel.
        auto empty = plat::Sprite::create();
        TorvexBrovik::drawCommonBg(*empty, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight());
        return empty;
    }
    // Null tells update() to keep the panel it already has.
    return nullptr;
}

void UILayer::update() {
    const double ratio = TorvexBrovik::scaleRatio();
    // Button and gauge are made on the first call and reused by later ones, so their listener and
    // position are set once.
    if (!settingBtn_) {
        settingBtn_ = BitmapButton::create("btnSetting");
        settingBtn_->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event&) { onSettings(); });
        addChild(settingBtn_);
        settingBtn_->setScale(ratio);
        settingBtn_->setX(TorvexBrovik::screenWidth() - settingBtn_->width() - 5);
        settingBtn_->setY(5);
    }
    if (!oilMeter_) {
        oilMeter_ = std::make_shared<OilMeter>(Persistent::getGas(), Persistent::MAX_GAS);
        oilMeter_->setX(width() - oilMeter_->width() - 10);
        oilMeter_->setY(10);
        addChild(oilMeter_);
    }

    const std::string& state = TorvexBrovik::state();
    // The old panel comes off before the choice is made. For a state without a panel of its own,
    // panel_ still holds the old one, and it is added again below.
    if (panel_) removeChild(panel_.get());
    if (auto next = makePanel(state)) panel_ = std::move(next);

    const bool selectScreen = state == TorvexBrovik::MENU_OPTION_LEVEL_SELECT || state == TorvexBrovik::MENU_OPTION_CAR_SELECT;
    settingBtn_->setVisible(!selectScreen && state != TorvexBrovik::GAME);
    oilMeter_->setVisible(selectScreen);
    if (selectScreen) oilMeter_->update(Persistent::getGas(), Persistent::MAX_GAS);

    if (panel_) {
        if (state == TorvexBrovik::MENU_OPTION_MAIN) {
            panel_->setX(0);
            panel_->setY(0);
        } else {
            // Centred by the layer's own size, which is the screen's.
            const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight();
            panel_->setX((w - panel_->width()) / 2);
            panel_->setY((h - panel_->height()) / 2);
        }
        addChild(panel_);
    }
    // Added again after the panel so that both lie above it; the panel was just put on top.
    addChild(settingBtn_);
    addChild(oilMeter_);
}

void UILayer::onSettings() { popUp(std::make_shared<PanelSetting>(), false); }

void UILayer::showLoading(bool show, bool progressbar, bool transparent) {
    if (show) {
        // A second request keeps the overlay that is up, and its progressbar and transparent
        // arguments have no effect.
        if (loading_) return;
        loading_ = std::make_shared<LoadingSymbol>(progressbar, transparent, TorvexBrovik::screenWidth(),
                                                  TorvexBrovik::screenHeight(), TorvexBrovik::scaleRatio());
        addChild(loading_);
        return;
    }
    if (!loading_) return;
    removeChild(loading_.get());
    loading_->kill();
    loading_.reset();
}

void UILayer::setLoadingProgress(const std::string& text, double ratio) {
    if (loading_) loading_->updateProgress(text, ratio);
}

void UILayer::popUp(std::shared_ptr<plat::DisplayObject> popup, bool mute) {
    // Turned away before anything changes, so muteSound_ and the resize connection still belong to
    // the sheet that is up.
    if (popupScreen_ || !popup) return;
    auto* root = TorvexBrovik::instance();
    if (!root) return;
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight();
    // Set before drawDim(), which returns at once without a sheet.
    popupScreen_ = plat::Sprite::create();
    drawDim();
    // A window resized while the sheet is up: the dim covers it again.
    if (auto* frame = plat::StageFrame::current()) viewConn_ = frame->viewChanged.scoped([this] { drawDim(); });
    popupScreen_->addChild(popup);
    muteSound_ = mute;
    popup->setX((w - popup->width()) / 2);
    popup->setY((h - popup->height()) / 2);
    // The height is read once dim and popup are both in the sheet. A sheet 600 high starts at y
    // -600 and slides down to 0.
    popupScreen_->setY(-popupScreen_->height());
    root->addChild(popupScreen_);
    ScreenTime::tweener().to(popupScreen_, SLIDE_SECONDS, {{"y", 0}});
    if (mute) {
        AudioHub::setSoundEnabled(false);
        AudioHub::setMusicEnabled(false);
    }
}

void UILayer::drawDim() {
    if (!popupScreen_) return;
    // The whole window, bars included (the stage's own area when the window shows it alone):
    // the screen behind the popup reads as set aside everywhere, and no touch reaches it.
    plat::Rect area{0, 0, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight()};
    if (auto* frame = plat::StageFrame::current()) area = frame->windowInStage();
    auto& g = popupScreen_->graphics();
    // Without the clear, each resize would lay another 0.4 black over the last one and darken the
    // screen.
    g.clear();
    g.beginFill(0x000000, 0.4);
    g.drawRect(area.x, area.y, area.width, area.height);
    g.endFill();
}

void UILayer::popClose(std::function<void()> onClose) {
    if (!popupScreen_) return;
    // The slide may outlast the layer or the sheet, so the callback holds both weakly and does not
    // capture this.
    std::weak_ptr<plat::DisplayObject> weakSelf = weak_from_this();
    std::weak_ptr<plat::Sprite> weakSheet = popupScreen_;
    plat::TweenOptions options;
    options.onComplete = [weakSelf, weakSheet, onClose = std::move(onClose)] {
        auto self = std::static_pointer_cast<UILayer>(weakSelf.lock());
        auto sheet = weakSheet.lock();
        // Also stops when removePopup() took this sheet away and a newer one is up: that one is
        // not this slide's to close.
        if (!self || !sheet || self->popupScreen_ != sheet) return;
        if (auto* p = sheet->parent()) p->removeChild(sheet.get());
        if (self->muteSound_) {
            AudioHub::setSoundEnabled(storedOn("sound_muted"));
            AudioHub::setMusicEnabled(storedOn("music_muted"));
        }
        self->muteSound_ = false;
        // Cleared before onClose runs, so that onClose may call popUp() for the next popup without
        // being refused.
        self->popupScreen_.reset();
        self->viewConn_.reset();
        if (onClose) onClose();
    };
    ScreenTime::tweener().to(popupScreen_, SLIDE_SECONDS, {{"y", -popupScreen_->height()}}, std::move(options));
}

void UILayer::removePopup(const plat::DisplayObject* popup) {
    // A popup that is not on the current sheet changes nothing, so a late call cannot close its
    // successor.
    if (!popupScreen_ || !popup || popup->parent() != popupScreen_.get()) return;
    ScreenTime::tweener().cancelTarget(popupScreen_);
    if (auto* p = popupScreen_->parent()) p->removeChild(popupScreen_.get());
    if (muteSound_) {
        AudioHub::setSoundEnabled(storedOn("sound_muted"));
        AudioHub::setMusicEnabled(storedOn("music_muted"));
    }
    muteSound_ = false;
    popupScreen_.reset();
    viewConn_.reset();
}

// False for the settings popup, which onSettings() opens with mute off.
bool UILayer::popup() const { return popupScreen_ && muteSound_; }
