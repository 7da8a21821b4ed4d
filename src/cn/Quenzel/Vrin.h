#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "util/misc/Vector2D.h"

namespace plat {
class Application;
class DisplayObject;
class DisplayObjectContainer;
class SharedObject;
class Sprite;
struct KeyEvent;
}
class RecoverObserver;

// The publisher's facade: platform queries, distribution channel, server time, the start-up
// hand-over to the game, advertisements, and the timed recovery of values.
class Vrin {
public:
    static inline const std::string version = "1.0.0";
    static inline const std::string AD_TYPE_SQUARE = "square", AD_TYPE_BANNER = "banner";
    static inline const std::string AD_POS_CENTER = "center", AD_POS_LEFT = "left", AD_POS_RIGHT = "right",
                                    AD_POS_TOP = "top", AD_POS_BOTTOM = "bottom";
    static inline const std::string NET_TYPE_NONE = "none", NET_TYPE_WIFI = "wifi", NET_TYPE_MOBILE = "mobile";
    static inline const std::string STORAGE_NAME = "VrinStorage";

    static Vrin& instance();

    // --- distribution channel ---
    // Absent until first written.
    static const std::optional<std::string>& activeGateway();
    // Accepts only the nine channel ids; throws std::invalid_argument (a Chinese text naming
    // the refused id) for any other, keeping the previous one.
    static void setActiveGateway(const std::string& id);

    // --- platform queries (from the platform's manufacturer text) ---
    static bool IsIOS();
    static bool IsAndroid();
    static bool IsMac();
    static bool IsWindows();
    static bool isSupported() { return IsIOS() || IsAndroid(); }
    static std::string DeviceType();
    // On iOS or Android: the first preferred language contains "zh"; elsewhere always true.
    static bool IsChinese();

    // --- the application and the device (no native extension on this platform) ---
    // The application's id, version and name from the packaged settings.
    static std::string AppID();
    static std::string AppVersion();
    static std::string AppName();
    // A fresh identifier on every read.
    static std::string MacAddress();
    static std::string CountryCode() { return "CN"; }
    // The millisecond timer and the device clock the facade reads.
    static const plat::Clock& runtimeClock() { return clock(); }

    // --- the SDK layer: the publisher's sprite above everything the game draws ---
    // Puts the layer on top of that stage of that screen size; key presses for the
    // publisher's dialogs come from keys (null: none).
    static void attachSdkLayer(plat::DisplayObjectContainer* stage, double width, double height,
                               plat::Signal<const plat::KeyEvent&>* keys);
    static void detachSdkLayer();
    static const std::shared_ptr<plat::Sprite>& sdkLayer();
    static plat::Signal<const plat::KeyEvent&>* sdkKeys();
    static double stage_w();
    static double stage_h();
    // Adds the object to the layer, raises the layer and fits the object to the screen.
    static void showScreen(const std::shared_ptr<plat::DisplayObject>& mc);
    static void removeScreen(const std::shared_ptr<plat::DisplayObject>& mc);

    // --- alerts, loading indicator, user actions ---
    // Without a native extension the alert goes to the handler (the drawn alert), else to
    // the trace; the loading indicator and user-action reports do nothing here.
    struct Alert {
        std::string title, message, button1, button2;
        std::function<void()> action1, action2;
    };
    static void setAlertHandler(std::function<void(const Alert&)> handler);
    static void NativeAlert(const std::string& title, const std::string& message, const std::string& button1 = "OK",
                            const std::string& button2 = "", std::function<void()> action1 = nullptr,
                            std::function<void()> action2 = nullptr);
    static void NativeLoading(bool on, const std::string& title = "");
    static void onUserAction(const std::string& action) { (void)action; }

    // --- server time (ms since the epoch) ---
    // The server's time at the last reply, advanced by the millisecond timer since; the
    // device clock until a reply has been handled.
    static double serverTime();
    // Anchors the server clock at a reply: its time, or the device clock when it had none.
    static void anchorServerTime(std::optional<double> serverMs);

    // --- start-up ---
    // Runs the publisher's start-up and then calls callback(mute) once, on a later frame,
    // and starts the recovery tick. Throws std::invalid_argument for a missing callback.
    void Init(plat::Application* stage, std::function<void(bool)> callback, Vector2D position = {}, int width = 800,
              int height = 480, bool silent = false);
    bool initDone() const { return initDone_; }

    // Where the facade sets the global sound volume: 0 while the app is in the background,
    // 1 when it is back (the game's own sound switches are not touched). Set by the audio side.
    static void setGlobalVolumeSink(std::function<void(float)> sink);

    void ShowAd(bool visible, const std::string& position = "", const std::string& type = "");
    void ShowMoreGame();

    // --- timed recovery ---
    static RecoverObserver* addRecoverObserver(RecoverObserver* observer);
    static void removeRecoverObserver(RecoverObserver* observer);
    static size_t numRecoverObservers();
    // Starts the 1000 ms tick on that scheduler (once).
    void startRecoverTick(plat::Scheduler& scheduler);
    // One tick: every observer in list order.
    void onRecoverTimer();
    // The publisher's own store ("VrinStorage").
    static plat::SharedObject& storage();
    static void clearStorage();

    // --- what the machine provides; tests replace them ---
    static void setClock(const plat::Clock* clock);
    static void setPlatformName(std::optional<std::string> name);
    static void setPreferredLanguages(std::optional<std::vector<std::string>> languages);
    static void setStorageFolder(const std::string& dir);
    // Forgets the channel, observers, server-time anchor, storage and the singleton (with its
    // timers: call it while the application whose scheduler Init used still exists).
    static void resetForTests();

private:
    Vrin() = default;
    static std::string platformName();
    static const plat::Clock& clock();
    static double storedStart(const std::string& key);
    static void storeStart(const std::string& key, double value);

    std::function<void(bool)> initCB_;
    Vector2D position_;
    int stageW_ = 0, stageH_ = 0;
    bool silent_ = false;
    bool initDone_ = false;
    void onActivation(bool active);

    std::unique_ptr<plat::TaskGroup> timers_;
    bool tickStarted_ = false;
    plat::Connection activation_;
    bool background_ = false;
};
