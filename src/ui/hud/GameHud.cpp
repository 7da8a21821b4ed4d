/*
 * Runs the in-game HUD: it turns touches and keys into driving flags, shows clock, countdown and
 * messages, and stops the run for its popups. update() drives the clock, countdown and message
 * queue and does nothing while the game is paused. Pausing follows one path: the game is stopped,
 * popupPending_ bridges the delay, the popup opens, and its action comes back through
 * onPausePanel(), which resumes or changes the screen. kill() ends all this; afterwards killed_
 * and the empty game_ make the handlers return early.
 */
#include "ui/hud/GameHud.h"

#include <cmath>
#include <numbers>

#include "AudioHub.h"
#include "Config.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/pickups/PortalPickup.h"
#include "game/level/pickups/ScorePickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/core/Application.h"
#include "platform/hud/HudStage.h"
#include "platform/hud/HudTouchEvent.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/BitmapFontRegistry.h"
#include "platform/text/DeviceFonts.h"
#include "ui/CourseBrokenPopup.h"
#include "ui/LevelResultPanel.h"
#include "ui/PausePanel.h"
#include "ui/PortalPanel.h"
#include "ui/hud/MeterPanel.h"
#include "ui/hud/ScorePopup.h"
#include "ui/hud/TextureManager.h"
#include "util/data/Formatter.h"
#include "util/data/Localization.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/DataUDefine.h"
#include "util/misc/Debug.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// One hint of the first-play intro: its picture, the control the hand points at, the hand's
// turn and where the hint's frame goes from the hand's place and its turned size.
struct IntroHint {
    const char* picture;
    // The turn is about the top middle of the hand, where its pivot is set in showIntro().
    double handDegrees;
    enum class FrameX { LeftOfHand, LeftOfPivot, RightOfPivot, RightOfHand } frameX;
    enum class FrameY { AboveHand, AboveHandAndFrame, AtHand } frameY;
};
// The order is that of introStep_ 1 to 5 and of the controls array in showIntro(); moving an entry
// here means moving its control there too.
constexpr IntroHint INTRO_HINTS[5] = {
    {"intro_forword_run", 135, IntroHint::FrameX::LeftOfHand, IntroHint::FrameY::AboveHand},
    {"intro_back_run", 180, IntroHint::FrameX::LeftOfPivot, IntroHint::FrameY::AboveHand},
    {"intro_forword_lean", 180, IntroHint::FrameX::RightOfPivot, IntroHint::FrameY::AboveHandAndFrame},
    {"intro_back_lean", 225, IntroHint::FrameX::RightOfHand, IntroHint::FrameY::AboveHand},
    {"intro_reset", 90, IntroHint::FrameX::LeftOfHand, IntroHint::FrameY::AtHand},
};

// Scales come out of tween arithmetic, so they are compared with a tolerance of 1e-6 instead of
// exactly.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

} // namespace

// A failed load is kept too: the static holds null, the message is printed once, and later HUDs go
// on without registering a font.
void GameHud::registerFont() {
    // Loaded once per process; every HUD registers it again, replacing the earlier one.
    static std::shared_ptr<plat::BitmapFont> font = [] {
        std::string error;
        const std::string path = plat::DeviceFonts::assetsDir() + "/fonts/hud.fnt";
        auto f = plat::BitmapFont::load(path, &error);
        if (!f) Debug::print("GameHud.registerFont() - the HUD font " + path + " cannot be loaded: " + error, "FF3333");
        return f;
    }();
    if (font) plat::BitmapFontRegistry::instance().add(FONT1, font);
}

// The order matters towards the end: layout() reads the sizes of controls that must exist and be
// scaled by then, and the driving buttons get their full alpha only after enableUI(false) has
// dimmed them with the rest.
GameHud::GameHud() : playBlip([](int n) { AudioHub::playCountDown(n); }) {
    registerFont();
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight(), ratio = TorvexBrovik::scaleRatio();
    width_ = w;
    height_ = h;
    ratio_ = ratio;

    screenQuad_ = plat::HudQuad::create(w, h);
    screenQuad_->alpha = 0;
    addChild(screenQuad_);

    timeTf_ = plat::HudTextField::create(300, 100, "", FONT1, 82, 0xFFFFFF);
    timeTf_->setVAlign(plat::VerticalAlign::Top);
    timeTf_->setScale(ratio);
    addChild(timeTf_);

    pauseBtn_ = plat::HudButton::create(TextureManager::getTexture("btnPause"));
    pauseBtn_->setScale(ratio);
    pauseListener_ = pauseBtn_->addEventListener(plat::HudButton::TRIGGERED, [this](plat::Event&) { onPause(); });
    addChild(pauseBtn_);

    // Each driving button pivots about its centre, measured before scaling, so a press changes its
    // size without shifting it.
    auto control = [](const char* picture) {
        auto image = plat::HudImage::create(TextureManager::getTexture(picture));
        image->pivotX = image->width() / 2;
        image->pivotY = image->height() / 2;
        image->setScale(REST_SCALE);
        return image;
    };
    directionContainer_ = plat::HudSprite::create();
    upBtn_ = control("btnControll_U");
    downBtn_ = control("btnControll_D");
    upBtn_->x = upBtn_->pivotX;
    upBtn_->y = upBtn_->pivotY;
    // Down's centre stands one width to the right of up's and one height below it, so the pair
    // runs diagonally.
    downBtn_->x = upBtn_->x + downBtn_->width();
    downBtn_->y = upBtn_->y + upBtn_->height();
    directionContainer_->addChild(upBtn_);
    directionContainer_->addChild(downBtn_);
    directionContainer_->setScale(ratio);
    leftTouchListener_ = directionContainer_->addEventListener(plat::HudTouchEvent::TOUCH,
                                                               [this](plat::Event& e) { onClusterTouch(e, true); });
    addChild(directionContainer_);

    speedContainer_ = plat::HudSprite::create();
    rightBtn_ = control("btnRight");
    leftBtn_ = control("btnLeft");
    rightBtn_->x = rightBtn_->width() + rightBtn_->pivotX;
    rightBtn_->y = rightBtn_->pivotY;
    leftBtn_->x = leftBtn_->pivotX;
    leftBtn_->y = leftBtn_->pivotY + rightBtn_->height();
    speedContainer_->addChild(rightBtn_);
    speedContainer_->addChild(leftBtn_);
    speedContainer_->setScale(ratio);
    rightTouchListener_ = speedContainer_->addEventListener(plat::HudTouchEvent::TOUCH,
                                                            [this](plat::Event& e) { onClusterTouch(e, false); });
    addChild(speedContainer_);

    resetBtn_ = plat::HudButton::create(TextureManager::getTexture("btnReset"));
    resetBtn_->setScale(ratio);
    resetListener_ = resetBtn_->addEventListener(plat::HudButton::TRIGGERED, [this](plat::Event&) {
        if (game_ && !killed_) game_->resetCheckPoint();
    });
    addChild(resetBtn_);

    const double gas = Persistent::isOpen() ? Persistent::getGas() : Persistent::MAX_GAS;
    meterPanel_ = std::make_shared<MeterPanel>(static_cast<int>(std::trunc(gas)), static_cast<int>(Persistent::MAX_GAS));
    addChild(meterPanel_);

    layout();
    enableUI(false);
    // The controls, and so their touch zones, follow the window.
    if (auto* app = plat::Application::current())
        resizeConn_ = app->resized.scoped([this](int width, int height) { resize(width, height); });
    for (auto* b : {&upBtn_, &downBtn_, &leftBtn_, &rightBtn_}) (*b)->alpha = 1;
}

// Pending delayed calls capture this as a raw pointer, so they must go before the HUD does.
GameHud::~GameHud() { Updater::getInstance().removeDelayedCalls(this); }

// Only places things: every size read here has to be set already. The reset button hangs below the
// pause button, which is therefore placed first. On a width of 960 a pause button 70 wide lands at
// x 865.
void GameHud::layout() {
    const double w = width_, h = height_;
    screenQuad_->quadWidth = w;
    screenQuad_->quadHeight = h;
    timeTf_->x = (w - timeTf_->width()) / 2;
    timeTf_->y = 10;
    pauseBtn_->y = 5;
    pauseBtn_->x = w - pauseBtn_->width() - 25;
    directionContainer_->x = 5;
    directionContainer_->y = h - directionContainer_->height();
    speedContainer_->x = w - speedContainer_->width();
    speedContainer_->y = h - speedContainer_->height();
    resetBtn_->y = pauseBtn_->y + pauseBtn_->height() + 30;
    resetBtn_->x = w - resetBtn_->width() - 25;
}

void GameHud::resize(double width, double height) {
    // Written as a negation so that NAN is turned away together with sizes below 1.
    if (!(width >= 1 && height >= 1)) return;
    if (auto* st = stage()) {
        st->stageWidth = width;
        st->stageHeight = height;
    }
    width_ = width;
    height_ = height;
    // The controls take the size a launch at this size gives them, then their places.
    ratio_ = TorvexBrovik::scaleRatioFor(height);
    const plat::HudObjectPtr scaled[] = {timeTf_, pauseBtn_, resetBtn_, directionContainer_, speedContainer_, meterPanel_};
    for (const auto& control : scaled) control->setScale(ratio_);
    layout();
    if (countDownText_) {
        countDownText_->setFontSize(COUNTDOWN_FONT * ratio_);
        countDownText_->x = width_ / 2;
        // A digit on its way down lands at once in the new middle.
        if (countDownText_->text() != "0") {
            ScreenTime::tweener().cancelTarget(countDownText_);
            countDownText_->y = height_ / 2;
        }
    }
    if (stuckText_) {
        stuckText_->x = width_ / 2;
        stuckText_->y = height_ / 2;
    }
    // The intro's hint points at its control where it stands now.
    if (introSprite_) {
        // The hint is rebuilt from scratch for the same introStep_ rather than moved. Emptying
        // introGroup_ also stops the pulse, whose callback compares against it.
        if (introGroup_) ScreenTime::tweener().cancelTarget(introGroup_);
        introGroup_.reset();
        auto old = introSprite_;
        introSprite_.reset();
        old->removeFromParent();
        showIntro();
    }
}

void GameHud::setGame(Game* game) { game_ = game; }

// Changes only the alpha. The listeners stay attached, so a dimmed control still gets its touches
// and each handler has its own checks.
void GameHud::enableUI(bool v) {
    const double a = v ? 1 : DIM_ALPHA;
    meterPanel_->alpha = a;
    resetBtn_->alpha = a;
    pauseBtn_->alpha = a;
    timeTf_->alpha = a;
    for (auto* b : {&upBtn_, &downBtn_, &leftBtn_, &rightBtn_}) (*b)->alpha = a;
}

// --- touch controls --------------------------------------------------------------------------

plat::Rect GameHud::touchZone(const plat::HudImagePtr& control) const {
    // The resting bounds, whatever the control's scale now; taken from where the control stands
    // now, so the zones follow a new layout.
    const double sx = control->scaleX, sy = control->scaleY;
    // Measured at rest scale for a moment and then put back: otherwise pressing a button would
    // alter its own zone, and a finger near the edge could flip between in and out.
    control->setScale(REST_SCALE);
    plat::Rect r = control->getBounds(nullptr);
    control->scaleX = sx;
    control->scaleY = sy;
    // An inset of 10 would leave 100 by 100 of a button that rests at 120 by 120.
    return {r.x + TOUCH_INSET, r.y + TOUCH_INSET, r.width - 2 * TOUCH_INSET, r.height - 2 * TOUCH_INSET};
}

bool GameHud::inside(const plat::HudImagePtr& control, double x, double y) const {
    const plat::Rect z = touchZone(control);
    return x > z.left() && x < z.right() && y > z.top() && y < z.bottom();
}

// Handles one finger for a pair of buttons. Both rules run on each touch, so sliding from one
// button to the other releases the first and presses the second without lifting the finger.
void GameHud::onClusterTouch(plat::Event& e, bool left) {
    if (killed_) return;
    auto& te = static_cast<plat::HudTouchEvent&>(e);
    const plat::HudObject* cluster = left ? directionContainer_.get() : speedContainer_.get();
    const plat::HudTouch* touch = te.getTouch(cluster);
    if (!touch) return;
    const bool ended = touch->phase == plat::TouchPhase::Ended;
    // A control pressed sets its flag and clears its partner's; one the finger is not on (or
    // lifts from) is released.
    auto rule = [&](const plat::HudImagePtr& control, bool& flag, bool& partner) {
        const bool in = inside(control, touch->globalX, touch->globalY);
        if (in && !ended) {
            // The pair is exclusive: were the point in both zones, the rule run last would win.
            partner = false;
            flag = true;
            control->setScale(PRESSED_SCALE);
        } else {
            flag = false;
            control->setScale(REST_SCALE);
        }
    };
    if (left) {
        // The flags do not carry the pictures' names: up and down in this cluster set left and
        // right, while the left and right buttons set down and up.
        rule(upBtn_, touchLeft_, touchRight_);
        rule(downBtn_, touchRight_, touchLeft_);
    } else {
        rule(leftBtn_, touchDown_, touchUp_);
        rule(rightBtn_, touchUp_, touchDown_);
    }
}

void GameHud::readKeys() {
    // On phones, or before Key is ready, the flags keep their values; otherwise each call
    // overwrites all four, so a released key clears its own.
    if (Vrin::IsAndroid() || Vrin::IsIOS() || !Key::isInitialized()) return;
    keysUp_ = Key::isDown(Key::UP) || Key::isDown(Key::W);
    keysDown_ = Key::isDown(Key::DOWN) || Key::isDown(Key::S);
    keysLeft_ = Key::isDown(Key::LEFT) || Key::isDown(Key::A);
    keysRight_ = Key::isDown(Key::RIGHT) || Key::isDown(Key::D);
}

// --- per frame -------------------------------------------------------------------------------

void GameHud::update(double, int tick) {
    if (!game_ || killed_ || game_->paused()) return;
    // The clock and the messages run on every so many ticks, the countdown in each frame. At most
    // one queued message appears per MESSAGE_EVERY ticks, which spaces them out.
    if (tick % CLOCK_EVERY == 0) updateLevelTime();
    if (countDownText_) countDownStep();
    if (tick % MESSAGE_EVERY == 0 && !shortMsgCue_.empty()) nextMessage();
}

void GameHud::updateSpeed(double speed) { meterPanel_->updateSpeed(speed); }

void GameHud::updateOil(int litres, int max) { meterPanel_->updateOil(litres, max); }

// popupPending_ covers the frames between stopping the game and opening the popup, when neither
// panel exists yet.
bool GameHud::holdsPause() const { return pausePanel_ || portalPanel_ || popupPending_; }

void GameHud::updateLevelTime() {
    if (!game_ || !game_->levelResult()) return;
    const std::string text = Formatter::formatTimeNoMillis(game_->levelResult()->getTempTime());
    timeTf_->setText(text);
    DataUDefine::runTime = text;
}

// --- countdown -------------------------------------------------------------------------------

void GameHud::showCountDown(bool show) {
    if (killed_) return;
    if (show) {
        // A store that is not open counts as a first play, as does any entry other than f.
        const bool firstPlay = !Persistent::isOpen() || Persistent::getPlayerProfile().getString("firstplay") != "f";
        if (firstPlay && game_) {
            // The game stays paused through the hints; endIntro() starts it again and creates the
            // countdown.
            game_->setPaused(true);
            enableUI(true);
            introStep_ = 1;
            showIntro();
        } else {
            createCountDown();
        }
        return;
    }
    if (!countDownText_) return;
    ScreenTime::tweener().cancelTarget(countDownText_);
    countDownText_->removeFromParent();
    countDownText_.reset();
    if (playBlip) playBlip(0);
    enableUI(true);
}

void GameHud::createCountDown() {
    countDownText_ = plat::HudTextField::create(150, 150, "0", FONT1, COUNTDOWN_FONT * ratio_, 0x12A6FF, true);
    countDownText_->setAutoScale(true);
    countDownText_->pivotX = 75;
    countDownText_->pivotY = 75;
    // Out of sight until the first digit falls in.
    countDownText_->x = width_ / 2;
    countDownText_->y = -countDownText_->height();
    addChild(countDownText_);
}

void GameHud::countDownStep() {
    // Rounded up: 2400 ms left reads 3, exactly 2000 reads 2.
    const int n = static_cast<int>(std::ceil(game_->getTimeUntilStart() / 1000.0));
    const std::string digit = std::to_string(n);
    // Called every frame, it acts only when the digit changes, so each digit gets one sound and
    // one fall.
    if (digit == countDownText_->text()) return;
    if (playBlip) playBlip(n);
    countDownText_->setText(digit);
    countDownText_->x = width_ / 2;
    // With the pivot in the centre this puts the text just above the top edge.
    countDownText_->y = -countDownText_->height() / 2;
    plat::TweenOptions fall;
    fall.ease = plat::Easing::quintOut;
    // A digit lasts one second and its fall 0.9, so it has landed when the next one comes.
    ScreenTime::tweener().to(countDownText_, 0.9, {{"y", height_ / 2}}, std::move(fall));
}

// --- level events and messages ---------------------------------------------------------------

std::string GameHud::bonusText(LevelObject* object, const std::string& type) const {
    // An empty result means there is nothing to show. The amounts are handed over divided by 1000.
    if (type == LevelObject::EVENT_PICKUP) {
        if (dynamic_cast<ScorePickup*>(object)) return Localization::getTranslation("score_bonus", Config::pickupTime / 1000);
        return "";
    }
    if (type == LevelObject::EVENT_EXPLODE) {
        if (object && object->getScore() > 0) return Localization::getTranslation("score_bonus", object->getScore() / 1000);
        return "";
    }
    if (type == LevelObject::EVENT_FRONT_FLIP || type == LevelObject::EVENT_BACK_FLIP) {
        Vehicle* vehicle = game_ && game_->getLevel() ? game_->getLevel()->getVehicle() : nullptr;
        // The sign is dropped, as the event type already tells the direction; two rotations at a
        // stuntTime of 1000 give 2 for the time and 2 for the count.
        const int n = vehicle ? std::abs(vehicle->getRotationMeasurement().getLastRotations()) : 0;
        return Localization::getTranslation(type, n * Config::stuntTime / 1000, n);
    }
    if (type == LevelObject::EVENT_REACHED_GOAL && game_ && game_->levelResult())
        return Localization::getTranslation("goal", Formatter::formatTimeNoMillis(game_->levelResult()->getTempTime()));
    return "";
}

void GameHud::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    if (killed_ || !game_) return;
    // Refreshed at once, so the clock matches the event without waiting for the next tick of its
    // own.
    updateLevelTime();
    if (type == LevelObject::EVENT_PICKUP && dynamic_cast<PortalPickup*>(object)) {
        // A portal gives no message. The game stops now and the popup follows after POPUP_DELAY
        // frames; removeDelayedCalls(this) can still withdraw it.
        game_->setPaused(true);
        enableUI(false);
        popupPending_ = true;
        Updater::getInstance().delayedCall([this] { portalShow(); }, POPUP_DELAY, this);
        return;
    }
    const std::string text = bonusText(object, type);
    if (!text.empty()) showMsg(text);
}

void GameHud::showMsg(const std::string& text, double number) { shortMsgCue_.emplace_back(number, text); }

void GameHud::nextMessage() {
    // Copied before the pop, which destroys the entry. The queue must not be empty here; update()
    // checks that.
    const std::string text = shortMsgCue_.front().stringValue;
    shortMsgCue_.pop_front();
    const int lines = text.find('\n') != std::string::npos ? 2 : 1;
    auto popup = ScorePopup::create(text, lines);
    popup->x = width_ / 2;
    popup->y = height_ / 6;
    addChild(popup);
}

void GameHud::showStuck() {
    if (killed_) return;
    // A repeated report replaces the text and gets its own full time.
    if (stuckText_) stuckText_->removeFromParent();
    auto text = plat::HudTextField::create(250, 150, Localization::getTranslation("car_stuck"), "_sans", 80, 0xFFFFFF);
    // Shrunk to fit on one line: a wrapped text would break a word (or a Chinese phrase).
    text->setWordWrap(false);
    text->setAutoScale(true);
    text->pivotX = 125;
    text->pivotY = 75;
    text->x = width_ / 2;
    text->y = height_ / 2;
    addChild(text);
    stuckText_ = text;
    // Held weakly, so the timer of a replaced text cannot remove its successor.
    std::weak_ptr<plat::HudTextField> weak = text;
    Updater::getInstance().delayedCall([this, weak] {
        auto t = weak.lock();
        if (!t) return;
        t->removeFromParent();
        if (stuckText_ == t) stuckText_.reset();
    }, STUCK_FRAMES, this);
}

void GameHud::showStuckSlowMsg() { Debug::print("stuck?"); }

// Nothing to do: the text leaves by itself after STUCK_FRAMES.
void GameHud::hideStuckMsg() {}

// --- pause, portal, result -------------------------------------------------------------------

void GameHud::onPause() {
    if (!game_ || killed_ || game_->paused()) return;
    // Another popup is up: a pause popup would be dropped and leave the run stopped.
    if (auto* layer = TorvexBrovik::uiLayer(); layer && layer->popupScreen()) return;
    game_->setPaused(true);
    enableUI(false);
    popupPending_ = true;
    Updater::getInstance().delayedCall([this] { pauseShow(); }, POPUP_DELAY, this);
}

// The pause without the delay. It does not look for another popup first; pauseShow() does, and
// resumes the game if one is up.
void GameHud::pauseNow() {
    if (!game_ || killed_ || game_->paused()) return;
    game_->setPaused(true);
    enableUI(false);
    pauseShow();
}

void GameHud::pauseShow() {
    // Cleared before the checks, so no early return leaves the pause marked as pending.
    popupPending_ = false;
    if (killed_ || pausePanel_) return;
    UILayer* layer = TorvexBrovik::uiLayer();
    if (!layer || layer->popupScreen()) return undoRefusedPause();
    // The panel gets the HUD as a weak pointer, so the two do not keep each other alive.
    // shared_from_this() needs the HUD to be owned by a shared_ptr.
    pausePanel_ = std::make_shared<PausePanel>(game_ ? game_->getLevelData() : nullptr,
                                               std::static_pointer_cast<GameHud>(shared_from_this()));
    layer->popUp(pausePanel_, true);
}

void GameHud::portalShow() {
    popupPending_ = false;
    if (killed_ || portalPanel_) return;
    UILayer* layer = TorvexBrovik::uiLayer();
    if (!layer || layer->popupScreen()) return undoRefusedPause();
    portalPanel_ = std::make_shared<PortalPanel>(std::static_pointer_cast<GameHud>(shared_from_this()));
    layer->popUp(portalPanel_, true);
}

void GameHud::undoRefusedPause() {
    // The screen layer shows another popup: the run goes on instead of staying stopped with
    // nothing on screen to resume it.
    if (!game_) return;
    game_->setPaused(false);
    // With a result panel made the run is over, so the controls stay dimmed.
    enableUI(!levelResPanel_);
}

void GameHud::onPausePanel(const std::string& action) {
    if (killed_ || !game_) return;
    // Released first, so holdsPause() is false again whichever action follows.
    pausePanel_.reset();
    portalPanel_.reset();
    if (action == "restart") {
        LevelData::selectedLevel = game_->getLevelData();
        TorvexBrovik::setState(TorvexBrovik::GAME);
        return; // the run and this HUD are gone
    }
    if (action == "menu") {
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        return;
    }
    if (action == "portal") {
        if (auto hidden = LevelData::getLevelByID("B05")) {
            LevelData::selectedLevel = hidden;
            TorvexBrovik::setState(TorvexBrovik::GAME);
            return;
        }
        // Without the hidden course the portal leads nowhere: the run goes on.
        Debug::print("GameHud.onPausePanel() - the hidden course B05 is not in the course settings", "FF3333");
    }
    // The resume action, the empty one of the portal's close button and a portal without its
    // course all end here.
    game_->setPaused(false);
    enableUI(true);
}

void GameHud::onLevelComplete(const LevelResult&) {
    if (killed_ || !game_ || levelResPanel_ || !game_->levelResult()) return;
    levelResPanel_ = std::make_shared<LevelResultPanel>(game_->levelResult());
    UILayer* layer = TorvexBrovik::uiLayer();
    if (layer && !layer->popupScreen())
        layer->popUp(levelResPanel_, false);
    else
        levelResPanel_->dropped(); // never shown: its gauge must not keep counting
    enableUI(false);
    Vrin::instance().ShowAd(true, "top", "fullscreen");
}

void GameHud::showCourseBroken(const std::string& message) {
    if (killed_) return;
    enableUI(false);
    // The run never starts: the popup says why and leads back to the course select.
    if (auto* layer = TorvexBrovik::uiLayer()) layer->popUp(std::make_shared<CourseBrokenPopup>(message), false);
}

void GameHud::kill() {
    if (killed_) return;
    // Set before anything is taken down, so a callback fired along the way returns at its own
    // check.
    killed_ = true;
    pauseBtn_->removeEventListener(pauseListener_);
    resetBtn_->removeEventListener(resetListener_);
    directionContainer_->removeEventListener(leftTouchListener_);
    speedContainer_->removeEventListener(rightTouchListener_);
    Updater::getInstance().removeDelayedCalls(this);
    if (countDownText_) ScreenTime::tweener().cancelTarget(countDownText_);
    if (introGroup_) ScreenTime::tweener().cancelTarget(introGroup_);
    // A popup of this run still up (the screen changed without it) goes with the run.
    if (auto* layer = TorvexBrovik::uiLayer()) {
        layer->removePopup(pausePanel_.get());
        layer->removePopup(portalPanel_.get());
        layer->removePopup(levelResPanel_.get());
    }
    // A button held at the end must not stay pressed: with its listener gone no release would
    // arrive.
    touchUp_ = touchDown_ = touchLeft_ = touchRight_ = false;
    keysUp_ = keysDown_ = keysLeft_ = keysRight_ = false;
    game_ = nullptr;
}

// --- first-play intro ------------------------------------------------------------------------

void GameHud::getIntroAnchor(const plat::HudObjectPtr& control, double* x, double* y) const {
    double gx, gy;
    // Goes through global coordinates because the driving buttons sit inside scaled containers
    // while the reset button is a direct child of the HUD.
    control->localToGlobal(control->width() / 2, control->height() / 2, &gx, &gy);
    globalToLocal(gx, gy, x, y);
}

void GameHud::showIntro() {
    const double w = width_, h = height_;
    introSprite_ = plat::HudSprite::create();
    auto veil = plat::HudQuad::create(w, h, 0xFFFFFF);
    veil->alpha = 0.1;
    introSprite_->addChild(veil);

    auto frameFor = [](const plat::HudImagePtr& picture) {
        auto frame = plat::HudImage::create(TextureManager::getTexture("commonPanel"));
        // Invisible, the frame serves as a measure: 40 larger than the picture, it leaves the
        // margin of 20 used below.
        frame->alpha = 0;
        frame->setWidth(picture->width() + 40);
        frame->setHeight(picture->height() + 40);
        return frame;
    };

    if (introStep_ >= 1 && introStep_ <= 5) {
        const IntroHint& step = INTRO_HINTS[introStep_ - 1];
        const plat::HudObjectPtr controls[5] = {rightBtn_, leftBtn_, downBtn_, upBtn_, resetBtn_};
        auto hint = plat::HudImage::create(TextureManager::getTexture(step.picture));
        auto frame = frameFor(hint);
        auto hand = plat::HudImage::create(TextureManager::getTexture("hand"));
        hand->pivotX = hand->width() / 2;
        hand->pivotY = 0;
        double ax, ay;
        getIntroAnchor(controls[introStep_ - 1], &ax, &ay);
        hand->x = ax;
        hand->y = ay;
        hand->rotation = radians(step.handDegrees);
        // Read after the rotation, so these are the turned sizes: a hand of 60 by 100 turned by 90
        // degrees measures 100 by 60.
        const double hw = hand->width(), hh = hand->height(), fw = frame->width(), fh = frame->height();
        using FX = IntroHint::FrameX;
        using FY = IntroHint::FrameY;
        // With the hand at x 800, 100 wide and a frame of 240, LeftOfHand puts the frame at 460
        // and the picture at 480.
        switch (step.frameX) {
            case FX::LeftOfHand: frame->x = hand->x - hw - fw; break;
            case FX::LeftOfPivot: frame->x = hand->x - hand->pivotX - fw; break;
            case FX::RightOfPivot: frame->x = hand->x + hand->pivotX; break;
            case FX::RightOfHand: frame->x = hand->x + hw; break;
        }
        switch (step.frameY) {
            case FY::AboveHand: frame->y = hand->y - hh; break;
            case FY::AboveHandAndFrame: frame->y = hand->y - hh - fh; break;
            case FY::AtHand: frame->y = hand->y; break;
        }
        hint->x = frame->x + 20;
        hint->y = frame->y + 20;
        introGroup_ = plat::HudSprite::create();
        introGroup_->name = "tweenSprite";
        introGroup_->addChild(frame);
        introGroup_->addChild(hint);
        introGroup_->addChild(hand);
        // Pivot and position are the same point, so the children keep their coordinates while the
        // group pulses around the control.
        introGroup_->pivotX = introGroup_->x = ax;
        introGroup_->pivotY = introGroup_->y = ay;
        introSprite_->addChild(introGroup_);
        tweenIntro();
    } else {
        auto go = plat::HudImage::create(TextureManager::getTexture("go"));
        auto frame = frameFor(go);
        frame->x = (w - frame->width()) / 2;
        frame->y = (h - frame->height()) / 2;
        go->x = frame->x + 20;
        // The picture starts above the screen and falls until its top is 50 above the frame.
        go->y = -go->height();
        introSprite_->addChild(frame);
        introSprite_->addChild(go);
        ScreenTime::tweener().to(go, 0.5, {{"y", frame->y - 50}});
        introGroup_.reset();
    }
    // The veil covers the whole screen, so a touch anywhere on it counts.
    introSprite_->addEventListener(plat::HudTouchEvent::TOUCH, [this](plat::Event& e) { nextIntro(e); });
    addChild(introSprite_);
}

void GameHud::tweenIntro() {
    if (!introGroup_) return;
    const double s = introGroup_->scaleX;
    // From 1 the scale goes to 0.9, then to 1.1 and back to 0.9, each step started by the end of
    // the one before.
    const double target = near(s, 1) ? 0.9 : (near(s, 0.9) ? 1.1 : 0.9);
    std::weak_ptr<plat::HudSprite> group = introGroup_;
    plat::TweenOptions options;
    options.onComplete = [this, group] {
        // A hint that was replaced or taken off no longer matches introGroup_, and its pulse ends.
        if (!killed_ && group.lock() == introGroup_) tweenIntro();
    };
    ScreenTime::tweener().to(introGroup_, 0.5, {{"scaleX", target}, {"scaleY", target}}, std::move(options));
}

void GameHud::nextIntro(plat::Event& e) {
    if (killed_ || !introSprite_) return;
    auto& te = static_cast<plat::HudTouchEvent&>(e);
    // Only the start of a touch counts, so moving and lifting the same finger skips no hint.
    if (!te.getTouch(introSprite_.get(), plat::TouchPhase::Began)) return;
    ++introStep_;
    if (introGroup_) ScreenTime::tweener().cancelTarget(introGroup_);
    introGroup_.reset();
    // Taken off after this touch has been handled: the layer stays alive until then.
    auto layer = introSprite_;
    introSprite_.reset();
    layer->removeFromParent();
    if (introStep_ <= INTRO_STEPS)
        showIntro();
    else
        endIntro();
}

void GameHud::endIntro() {
    // Written at the end only: an intro broken off midway leaves the entry as it was.
    if (Persistent::isOpen()) Persistent::getPlayerProfile().setValue("firstplay", "f");
    if (game_) game_->setPaused(false);
    createCountDown();
}
