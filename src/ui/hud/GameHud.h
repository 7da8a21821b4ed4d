#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "game/IGameHud.h"
#include "platform/core/Signal.h"
#include "platform/gfx/Rect.h"
#include "platform/hud/HudButton.h"
#include "platform/hud/HudImage.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudSprite.h"
#include "platform/hud/HudTextField.h"
#include "util/misc/IUpdateable3.h"
#include "util/misc/StringNumberData.h"

class LevelResultPanel;
class MeterPanel;
class PausePanel;
class PortalPanel;
namespace plat {
class Event;
}

// The in-game HUD, the root of the run's HUD layer: the two touch clusters in the lower corners
// (lean back / lean forward on the left, reverse / accelerate on the right), the keyboard on
// desktops, the clock, the countdown digits with their blips, the oil and speed gauge with the
// oil burn, pause and reset, the first-play intro, the bonus and stuck messages, and the doorway
// to the pause, portal and result popups.
class GameHud : public plat::HudSprite, public IGameHud, public IUpdateable3 {
public:
    static inline const std::string FONT1 = "Eras Bold ITC";
    // A touch counts on a control only inside its resting bounds shrunk by this on every side.
    static constexpr double TOUCH_INSET = 15;
    static constexpr double REST_SCALE = 1.2, PRESSED_SCALE = 1.4;
    static constexpr double DIM_ALPHA = 0.01;
    static constexpr int CLOCK_EVERY = 15, MESSAGE_EVERY = 9;
    static constexpr int POPUP_DELAY = 2, STUCK_FRAMES = 30;
    static constexpr int INTRO_STEPS = 6;
    // The countdown digits' font size at a scale ratio of 1.
    static constexpr double COUNTDOWN_FONT = 150;

    GameHud();
    ~GameHud() override;

    // The run: set once, before the first update.
    void setGame(Game* game) override;
    // Every unpaused frame after the run's own update: clock, countdown, messages; tick is
    // the frame updater's count. The run's session then burns the oil and calls readKeys.
    void update(double elapsedMs, int tick) override;
    void updateSpeed(double speed) override;
    void updateOil(int litres, int max) override;
    // The keys on desktops (the arrows or WASD); never on Android or iOS.
    void readKeys() override;
    bool holdsPause() const override;
    void showCountDown(bool show) override;
    void updateLevelTime() override;
    void onLevelObjectEvent(LevelObject* object, const std::string& type) override;
    void onLevelComplete(const LevelResult& result) override;
    // The pause and portal popups report here once they have slid out ("" closes the portal).
    void onPausePanel(const std::string& action);
    // Pauses and opens the pause popup at once.
    void pauseNow();
    void showStuck() override;
    void showStuckSlowMsg() override;
    void hideStuckMsg() override;
    void showCourseBroken(const std::string& message) override;
    void kill() override;
    // Sizes and places everything again for a new screen size, as a launch at that size would
    // (the controls' scale ratio follows the height); the touch zones follow what is drawn.
    void resize(double width, double height);
    // The controls' scale ratio now.
    double scaleRatio() const { return ratio_; }

    // Driving flags: the touch controls held or, on desktops, the keys held.
    bool keyUp() const override { return touchUp_ || keysUp_; }
    bool keyDown() const override { return touchDown_ || keysDown_; }
    bool keyLeft() const override { return touchLeft_ || keysLeft_; }
    bool keyRight() const override { return touchRight_ || keysRight_; }

    // Plays the countdown's blip for n seconds left (0: the start signal).
    std::function<void(int n)> playBlip;

    // Appends a bonus message; one starts every MESSAGE_EVERY frames.
    void showMsg(const std::string& text, double number = 0.1);

    // Inspection (tests, screenshots).
    const plat::HudImagePtr& upBtn() const { return upBtn_; }
    const plat::HudImagePtr& downBtn() const { return downBtn_; }
    const plat::HudImagePtr& leftBtn() const { return leftBtn_; }
    const plat::HudImagePtr& rightBtn() const { return rightBtn_; }
    const plat::HudButtonPtr& pauseBtn() const { return pauseBtn_; }
    const plat::HudButtonPtr& resetBtn() const { return resetBtn_; }
    const plat::HudTextFieldPtr& timeTf() const { return timeTf_; }
    const plat::HudTextFieldPtr& countDownText() const { return countDownText_; }
    const plat::HudTextFieldPtr& stuckText() const { return stuckText_; }
    const std::shared_ptr<MeterPanel>& meterPanel() const { return meterPanel_; }
    const std::shared_ptr<plat::HudSprite>& introSprite() const { return introSprite_; }
    int introStep() const { return introStep_; }
    size_t queuedMessages() const { return shortMsgCue_.size(); }
    // The zone in which a touch counts for the control, in screen pixels.
    plat::Rect touchZone(const plat::HudImagePtr& control) const;
    const std::shared_ptr<PausePanel>& pausePanel() const { return pausePanel_; }
    const std::shared_ptr<PortalPanel>& portalPanel() const { return portalPanel_; }
    const std::shared_ptr<LevelResultPanel>& levelResultPanel() const { return levelResPanel_; }

private:
    static void registerFont();
    void layout();
    void enableUI(bool v);
    void onClusterTouch(plat::Event& e, bool left);
    bool inside(const plat::HudImagePtr& control, double x, double y) const;
    void onPause();
    void pauseShow();
    void portalShow();
    void undoRefusedPause();
    void createCountDown();
    void countDownStep();
    void nextMessage();
    void showIntro();
    void nextIntro(plat::Event& e);
    void tweenIntro();
    void endIntro();
    void getIntroAnchor(const plat::HudObjectPtr& control, double* x, double* y) const;
    std::string bonusText(LevelObject* object, const std::string& type) const;

    Game* game_ = nullptr;
    double width_ = 0, height_ = 0, ratio_ = 1; // the screen's size and the controls' scale ratio
    bool killed_ = false;
    std::deque<StringNumberData> shortMsgCue_;
    std::shared_ptr<PortalPanel> portalPanel_;
    std::shared_ptr<PausePanel> pausePanel_;
    std::shared_ptr<LevelResultPanel> levelResPanel_;
    std::shared_ptr<plat::HudQuad> screenQuad_;
    plat::HudButtonPtr pauseBtn_, resetBtn_;
    plat::HudTextFieldPtr timeTf_, countDownText_, stuckText_;
    plat::HudImagePtr leftBtn_, rightBtn_, upBtn_, downBtn_;
    std::shared_ptr<MeterPanel> meterPanel_;
    std::shared_ptr<plat::HudSprite> speedContainer_, directionContainer_;
    bool touchUp_ = false, touchDown_ = false, touchLeft_ = false, touchRight_ = false;
    bool keysUp_ = false, keysDown_ = false, keysLeft_ = false, keysRight_ = false;
    std::shared_ptr<plat::HudSprite> introSprite_, introGroup_;
    int introStep_ = 1;
    bool popupPending_ = false; // a pause or portal popup is booked for a coming frame
    plat::Connection resizeConn_; // the window's size changes
    uint64_t pauseListener_ = 0, resetListener_ = 0, leftTouchListener_ = 0, rightTouchListener_ = 0;
};
