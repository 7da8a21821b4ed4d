#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace plat {
class Application;
class StageFrame;
}
class Persistent;
class UILayer;
class StdLabel;

// The application's root display object and the holder of the screen size, the scale factor,
// the current screen state and the screen layer. Start-up hands control to the publisher's
// facade, which calls init(mute) once; init then loads the shared zip, the course settings
// and the texts, opens the saved progress, starts audio and enters the main menu.
class TorvexBrovik : public plat::Sprite {
public:
    static inline const std::string MENU_OPTION_MAIN = "main";
    static inline const std::string MENU_OPTION_LEVEL_SELECT = "level_select";
    static inline const std::string MENU_OPTION_CAR_SELECT = "car_select";
    static inline const std::string GAME = "game";
    static inline const std::string MENU_OPTION_HIGHSCORES = "highscores";

    TorvexBrovik();
    ~TorvexBrovik() override;

    // The root object (null before one is made or after it is gone).
    static TorvexBrovik* instance();
    static std::shared_ptr<TorvexBrovik> instancePtr();

    // The current screen state; writing rebuilds the screen.
    static const std::string& state();
    static void setState(const std::string& s);
    static UILayer* uiLayer();

    static double screenWidth();
    static double screenHeight();
    static double scaleRatio();
    // The scale of the controls on a screen of that height: what a launch at it gives.
    static double scaleRatioFor(double height) { return height / 800; }
    // Screen size and scale factor (init does this from the stage; tests call it directly).
    static void setScreenSize(double w, double h);

    // Hidden, the start picture is not kept.
    void showBackground(bool visible);
    // Gives the sprite an invisible fill of (0, 0, w, h): it gets that size and takes pointer
    // input over the whole rectangle (touches there still reach the layers below).
    static void drawCommonBg(plat::Sprite& sprite, double w, double h);
    // Adds a shape filled with the tiled picture "common_bg" at (x, y), alpha 0.5 or 1.
    static void drawCommonArea(plat::DisplayObjectContainer& parent, double x, double y, double w, double h,
                               bool alpha = true);

    // Entry: frame rate, channel, and the facade's start-up with init as its callback.
    // The root must already be on the frame's classic display list.
    void start(plat::Application& app, plat::StageFrame& frame);
    // The facade's start callback.
    void init(bool mute);

    // Offered for the runtime's deactivate and activate events; nothing subscribes them, so the
    // frame loop keeps running while the app is in the background. onDeactive swaps its
    // subscription to activation, switches sound and music off, pauses a running run and stops
    // the frame loop; onActive swaps back, restores both switches from the profile unless a
    // muting popup is up, and starts the loop again.
    void onDeactive();
    void onActive();
    bool listensForActivation() const { return activeConnection_.connected(); }
    bool listensForDeactivation() const { return deactiveConnection_.connected(); }

    // Start-up stopped at a link of the loading chain: the message shown on the start picture.
    const std::string& startupError() const { return startupError_; }
    bool started() const { return started_; }
    // Emitted when the main menu is up, or with the error when start-up stopped.
    plat::Signal<> ready;
    plat::Signal<const std::string&> failed;

    // Panel kinds that other parts of the game supply ("car_select", "game").
    using PanelFactory = std::function<std::shared_ptr<plat::DisplayObject>()>;
    static void setPanelFactory(const std::string& state, PanelFactory factory);
    static PanelFactory panelFactory(const std::string& state);

    // Forgets the class-wide state (tests).
    static void resetForTests();

private:
    void onZipComplete();
    void failStartup(const std::string& path, const std::string& why);

    bool mute_ = false;
    bool started_ = false;
    std::string startupError_;
    plat::ImagePtr startPicture() const;

    plat::BitmapPtr background_;
    std::string backgroundDir_;
    std::shared_ptr<StdLabel> errorLabel_;
    std::unique_ptr<Persistent> persistent_;
    std::shared_ptr<UILayer> uiLayer_;
    plat::Application* app_ = nullptr;
    plat::Connection activeConnection_, deactiveConnection_;
    struct Chain;
    std::unique_ptr<Chain> chain_;
};
