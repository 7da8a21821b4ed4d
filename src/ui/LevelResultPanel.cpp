/*
 * Presents a finished run and sends the player on to the next state. The constructor lays out the
 * popup and, for a record, also changes and saves the stored oil, so building a panel has lasting
 * effects. A delayed call then runs showMedal(), which reveals the medal, chains the unlocked
 * picture after it and moves the gauge to the new amount. One click listener on the panel serves
 * all three buttons: onBtn() turns the button into an action and hands it to the UI layer's
 * popClose().
 */
#include "ui/LevelResultPanel.h"

#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "ui/PopupBackground.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "dataDef/MedalData.h"
#include "platform/display/MouseEvent.h"
#include "ui/OilMeter.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/Formatter.h"
#include "util/data/Localization.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/DataUDefine.h"
#include "util/misc/Updater.h"

namespace {
constexpr double LEFT = 70, VALUE_X = 290, ROW0 = 150, ROW_GAP = 70;
constexpr double UNLOCK_X = 800, OIL_X = 650, TOP_ROW = 150;
} // namespace

// A medal of any type other than G or S earns 2 litres; no medal earns 0.
int LevelResultPanel::recordBonus(const MedalData* medal) {
    if (!medal) return 0;
    if (medal->type == MedalData::G) return 10;
    if (medal->type == MedalData::S) return 5;
    return 2;
}

LevelResultPanel::LevelResultPanel(std::shared_ptr<LevelResult> result) : _levelResult(std::move(result)) {
    PopupBackground::add(*this, WIDTH, HEIGHT);

    auto title = StdLabel::create(Localization::getTranslation("level_complete"), "", 75);
    title->setX((WIDTH - title->width()) / 2);
    title->setY(25);
    addChild(title);

    // The result must not be null, since it is dereferenced here and read throughout the layout.
    const LevelResult& r = *_levelResult;
    const std::pair<const char*, int> rows[] = {
        {"time", r.getTempTime()}, {"bonus_time", r.getBonusTime()}, {"final_time", r.getFinalTime()}};
    // The rows land at y = 150, 220 and 290; timeTexts() later returns the values in this same
    // order.
    double y = ROW0;
    for (const auto& [caption, ms] : rows) {
        auto c = StdLabel::create(Localization::getTranslation(caption), "", 35);
        c->setX(LEFT);
        c->setY(y);
        addChild(c);
        auto v = StdLabel::create(Formatter::formatTimeNoMillis(ms), "", 35);
        v->setX(VALUE_X);
        v->setY(y);
        addChild(v);
        _timeValues.push_back(v);
        y += ROW_GAP;
    }

    auto unlockCaption = StdLabel::create(Localization::getTranslation("car_unlock"), "", 35, 0xFFFFFF);
    unlockCaption->setX(UNLOCK_X);
    unlockCaption->setY(TOP_ROW);
    addChild(unlockCaption);

    _oilBonusTF = StdLabel::create("+0L", "", 35, 0xFFFFFF);
    _oilBonusTF->setX(OIL_X);
    _oilBonusTF->setY(TOP_ROW);
    addChild(_oilBonusTF);

    // The gauge as it stands before this popup's bonus. It scales itself for the screen; the
    // popup is scaled as a whole, so that scale is taken back once here.
    const bool open = Persistent::isOpen();
    // Must be built before setGas() below, so that showMedal() can animate from the old level to
    // the raised one. Without an open save a full tank is drawn.
    _oil = std::make_shared<OilMeter>(open ? Persistent::getGas() : Persistent::MAX_GAS, Persistent::MAX_GAS);
    _oil->setScale(0.5);
    _oil->setX(OIL_X + 15);
    _oil->setY(TOP_ROW + 60);
    addChild(_oil);

    _md = r.getMedal();
    if (_md) {
        _medalPicture = "medal_" + _md->type;
        DataUDefine::medalName = Localization::getTranslation("medal_" + _md->type);
        // Owning a medal with an unlock is not enough: the last run must have brought it.
        // Otherwise _unlockCar stays null, which showMedal() and the destructor allow for.
        if (_md->hasUnlock() && Persistent::lastPlayResultedInUnlock()) {
            _unlockCar = AssetsZipDispenser::getBitmap("render_" + _md->unlock);
            _unlockCar->setVisible(false);
            _unlockCar->setScale(0.65);
            _unlockCar->setX(UNLOCK_X);
            _unlockCar->setY(TOP_ROW + 55);
            addChild(_unlockCar);
        }
        if (open && Persistent::lastPlayResultedRescord()) {
            const int litres = recordBonus(_md);
            _oilBonusTF->setText("+" + std::to_string(litres) + "L");
            // The bonus is stored and saved here, not when the gauge moves, so closing the popup
            // before the animation does not lose it. A G record at 40 litres stores 50.
            Persistent::setGas(Persistent::getGas() + litres);
            Persistent::saveGas();
            _recordIcon = AssetsZipDispenser::getBitmap("iconRecord");
            _recordIcon->setScale(0.6);
            _recordIcon->setX(OIL_X - _recordIcon->width() - 8);
            _recordIcon->setY(TOP_ROW);
            addChild(_recordIcon);
        }
    } else {
        _medalPicture = "medal_none";
    }
    // There is a picture even without a medal, so showMedal() can use _medal unchecked; only a
    // real medal gets the fall.
    _medal = AssetsZipDispenser::getBitmap(_medalPicture);
    _medal->setVisible(false);
    _medal->setX((WIDTH - _medal->width()) / 2);
    _medal->setY(ROW0 + 100);
    addChild(_medal);

    std::string table;
    if (const auto& ld = r.levelData) {
        table = ld->medalGold.formatMedalValues() + "\n" + ld->medalSilver.formatMedalValues() + "\n" +
                ld->medalBronze.formatMedalValues();
    }
    _medalTable = StdLabel::create(table, "", 25);
    _medalTable->setMultiline(true);
    // Set again now that multiline is on, before the width is read for centring.
    _medalTable->setText(table);
    _medalTable->setX((WIDTH - _medalTable->width()) / 2);
    _medalTable->setY(_medal->y() + 95);
    addChild(_medalTable);

    _retryBtn = BitmapButton::create("btnRestart");
    _retryBtn->setX(70);
    _retryBtn->setY(HEIGHT - _retryBtn->height() - 40);
    addChild(_retryBtn);
    const int index = courseIndex();
    // With 12 courses, index 10 gives btnNext and index 11 gives btnContinue. onBtn() repeats this
    // test to choose the action, so the two must stay in step.
    _nextBtn = BitmapButton::create(index + 1 < LevelData::getNumLevels() ? "btnNext" : "btnContinue");
    _nextBtn->setX(WIDTH - _nextBtn->width() - 70);
    _nextBtn->setY(HEIGHT - _nextBtn->height() - 40);
    addChild(_nextBtn);
    _menuBtn = BitmapButton::create("btnClose");
    _menuBtn->setX(WIDTH - _menuBtn->width() - 15);
    _menuBtn->setY(15);
    addChild(_menuBtn);

    setScale(TorvexBrovik::scaleRatio());
    _clickListener = addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) { onBtn(e); });
    // The last argument marks the call as this panel's, which lets the destructor remove it if the
    // popup goes within the delay.
    Updater::getInstance().delayedCall([this] { showMedal(); }, SHOW_DELAY_FRAMES, this);
}

LevelResultPanel::~LevelResultPanel() {
    // The pending call captures a bare this, so it must not outlast the panel. The tweens are
    // cancelled per picture, because they are registered on the pictures.
    Updater::getInstance().removeDelayedCalls(this);
    if (_medal) ScreenTime::tweener().cancelTarget(_medal);
    if (_unlockCar) ScreenTime::tweener().cancelTarget(_unlockCar);
}

int LevelResultPanel::courseIndex() const {
    // Without course data the index falls back to 0, so retry then starts course 0.
    return _levelResult && _levelResult->levelData ? _levelResult->levelData->index : 0;
}

std::vector<std::string> LevelResultPanel::timeTexts() const {
    std::vector<std::string> out;
    for (const auto& v : _timeValues) out.push_back(v->text());
    return out;
}

void LevelResultPanel::dropped() {
    if (_oil) _oil->leaveRecovery();
}

void LevelResultPanel::showMedal() {
    _medal->setVisible(true);
    if (_md) {
        // It falls from above the popup back to its place, then the unlocked paint follows.
        const double restY = _medal->y();
        // The resting place has to be read before this line overwrites it. A picture 120 high
        // starts at -220, fully above the popup's top edge.
        _medal->setY(-_medal->height() - 100);
        plat::TweenOptions fall;
        fall.delay = 0.5;
        std::weak_ptr<plat::Bitmap> unlock = _unlockCar;
        // Holds only a weak reference to the picture and nothing of the panel. With no unlock the
        // reference is empty and the chain ends here.
        fall.onComplete = [unlock] {
            auto pic = unlock.lock();
            if (!pic) return;
            const double restY = pic->y();
            pic->setY(-pic->height() - 100);
            pic->setVisible(true);
            plat::TweenOptions drop;
            drop.delay = 0.5;
            ScreenTime::tweener().to(pic, 0.5, {{"y", restY}}, std::move(drop));
        };
        ScreenTime::tweener().to(_medal, 0.5, {{"y", restY}}, std::move(fall));
    }
    // Reads the stored oil afresh, so the gauge shows the bonus credited in the constructor plus
    // any change made since.
    if (_oil && Persistent::isOpen()) _oil->update(Persistent::getGas(), Persistent::MAX_GAS);
}

void LevelResultPanel::detach() {
    removeEventListener(_clickListener);
    for (auto* b : {&_nextBtn, &_menuBtn, &_retryBtn}) (*b)->removeEventListeners(plat::MouseEvent::CLICK);
}

void LevelResultPanel::onBtn(plat::Event& e) {
    auto* target = e.targetAs<BitmapButton>();
    // A click that reaches the panel from something other than a button is ignored.
    if (!target) return;
    // Copied into the actions by value, so that they can run after the panel has been destroyed.
    const int index = courseIndex();
    std::function<void()> action;
    if (target == _menuBtn.get()) {
        action = [] { TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN); };
    } else if (target == _nextBtn.get()) {
        action = [index] {
            if (index + 1 < LevelData::getNumLevels()) {
                LevelData::selectedLevel = LevelData::getLevel(index + 1);
                TorvexBrovik::setState(TorvexBrovik::GAME);
            } else {
                TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
            }
        };
    } else if (target == _retryBtn.get()) {
        action = [index] {
            LevelData::selectedLevel = LevelData::getLevel(index);
            TorvexBrovik::setState(TorvexBrovik::GAME);
        };
    } else {
        return;
    }
    UILayer* layer = TorvexBrovik::uiLayer();
    if (!layer) return;
    std::weak_ptr<plat::DisplayObject> weak = weak_from_this();
    layer->popClose([weak, action] {
        // The popup may be gone with the run; the action does not need it.
        if (auto self = std::static_pointer_cast<LevelResultPanel>(weak.lock())) self->detach();
        action();
    });
}
