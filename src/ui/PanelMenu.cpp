/*
 * Builds the main menu and brings it in by steps: the logo slides in from the right, and its
 * completion fades the buttons in. A press on the bonus button starts an animation that belongs to
 * the panel and a credit that does not, which is why the destructor cancels the tweens but leaves
 * the credit's timers running.
 */
#include "ui/PanelMenu.h"

#include "AudioHub.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/StoredTime.h"

namespace {
// The bonus is the player's once it is taken: it lands even when the menu has gone by then.
void creditDailyBonus(std::weak_ptr<BitmapButton> button) {
    auto& scheduler = ScreenTime::scheduler();
    constexpr double STEP_MS = 1000; // one beat of the bonus count, in milliseconds
    // Two nested beats put the litres in 2000 ms after the press. Nothing here captures the panel,
    // and the weak button pointer lets the menu be destroyed in between.
    scheduler.setTimeout(STEP_MS, [button] {
        AudioHub::playCountDown(-1);
        ScreenTime::scheduler().setTimeout(STEP_MS, [button] {
            if (!Persistent::isOpen()) return;
            Persistent::setGas(Persistent::getGas() + PanelMenu::BONUS_LITRES);
            // Written together with the bonus time, so a restart cannot lose the litres.
            Persistent::saveGas();
            Persistent::setDailyBonusTime(Vrin::serverTime());
            if (auto b = button.lock()) b->setVisible(false);
        });
    });
}
} // namespace

// A bonus time far in the future (a server that claimed one) reads as no bonus taken.
bool PanelMenu::bonusDue(double serverNow, double lastBonus) {
    // A gap of exactly 86,400,000 ms is not yet enough; one millisecond more is.
    return serverNow - StoredTime::orNone(lastBonus, serverNow) > DAY_MS;
}

PanelMenu::PanelMenu() {
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight(), ratio = TorvexBrovik::scaleRatio();
    TorvexBrovik::drawCommonBg(*this, w, h);

    logo = AssetsZipDispenser::getBitmap("logo_rend");
    logo->setScale(ratio);
    logo->setX(w);
    logo->setY(0);
    addChild(logo);

    btnPlay = BitmapButton::create("btnStart");
    const std::string bonusCaption = Vrin::IsChinese() ? "每日奖励" : "Daily Bounus";
    // The +30 is plain text, separate from BONUS_LITRES, so both have to change together.
    btnBonus = BitmapButton::create("oil_icon", bonusCaption + "\n+30", 25);
    btnHighScore = BitmapButton::create("btnTop");
    btnInfo = BitmapButton::create("btnInfo");
    for (auto& b : {btnPlay, btnBonus, btnHighScore, btnInfo}) {
        b->setAlpha(0);
        b->setScale(ratio);
        addChild(b);
    }
    btnPlay->setX((w - btnPlay->width()) / 2);
    btnPlay->setY(h - 80 - btnPlay->height());
    // Play must already be placed: the bonus button takes its x from it and centres itself
    // vertically on Play's top edge.
    btnBonus->setX(btnPlay->x() - 250);
    btnBonus->setY(btnPlay->y() - btnBonus->height() / 2);
    btnInfo->setX(w - btnInfo->width() - 10);
    btnInfo->setY(10);
    btnHighScore->setX(btnInfo->x() - btnHighScore->width() - 10);
    btnHighScore->setY(10);

    AudioHub::playExplosion();

    plat::TweenOptions slide;
    slide.delay = 0.1;
    // The logo is the tween's target: the callback cannot outlive this panel.
    slide.onComplete = [this] { showButtons(); };
    ScreenTime::tweener().to(logo, 0.3, {{"x", 0}}, slide);

    // The fade raises the alpha of these two as well, but they stay invisible while this flag is
    // off.
    btnHighScore->setVisible(false);
    btnInfo->setVisible(false);
    const double last = Persistent::isOpen() ? Persistent::getDailyBonusTime() : 0;
    btnBonus->setVisible(bonusDue(Vrin::serverTime(), last));

    btnPlay->addEventListener(plat::MouseEvent::CLICK,
                              [](plat::Event&) { TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT); });
    btnBonus->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event&) { onBonus(); });
    btnInfo->addEventListener(plat::MouseEvent::CLICK, [](plat::Event&) { Vrin::instance().ShowMoreGame(); });
}

PanelMenu::~PanelMenu() {
    auto& tw = ScreenTime::tweener();
    tw.cancelTarget(logo);
    for (auto& b : {btnPlay, btnBonus, btnHighScore, btnInfo}) tw.cancelTarget(b);
}

void PanelMenu::showButtons() {
    plat::TweenOptions fade;
    fade.delay = 0.1;
    for (auto& b : {btnPlay, btnBonus, btnHighScore, btnInfo}) ScreenTime::tweener().to(b, 0.3, {{"alpha", 1}}, fade);
}

void PanelMenu::onBonus() {
    // The mouse flag doubles as a latch: a second press cannot start a second credit.
    if (!btnBonus->mouseEnabled()) return;
    btnBonus->setMouseEnabled(false);
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight();
    // The target uses the full width because the button doubles: at scale 1 and 100 wide on a 960
    // screen it goes to x 380 and grows to 200, spanning 380 to 580 around the middle.
    ScreenTime::tweener().to(btnBonus, 1.0,
                             {{"x", w / 2 - btnBonus->width()},
                              {"y", h / 2 - btnBonus->height()},
                              {"scaleX", 2},
                              {"scaleY", 2},
                              {"alpha", 1}});
    creditDailyBonus(btnBonus);
}
