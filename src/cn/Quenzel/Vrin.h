#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "cn/Quenzel/VrinStage.h"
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
class NativeExtension;
class Preloader;
namespace plat {
class Bitmap;
class Tweener;
}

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
    // The application's id, version and name from the application descriptor packaged
    // beside the executable (the packaged settings where there is none).
    static std::string AppID();
    static std::string AppVersion();
    static std::string AppName();
    // The screen's dots per inch, the fraction cut off.
    static int DPI();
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

    // --- the native extension "cn.Quenzel.Native" ---
    // Usable when its context exists and the device is iOS or Android; every native call
    // passes this test and otherwise takes its fallback.
    static inline const std::string EXTENSION_ID = "cn.Quenzel.Native";
    static const std::shared_ptr<NativeExtension>& extContext();
    static bool extensionUsable();

    // --- alerts, loading indicator, device queries, store pages ---
    struct Alert {
        std::string title, message, button1;
        std::optional<std::string> button2; // absent: one button
        std::function<void()> action1, action2;
    };
    // Where the extension is not usable the alert is drawn (or handed to the handler, when
    // one is set, in place of the drawn one).
    static void setAlertHandler(std::function<void(const Alert&)> handler);
    static void NativeAlert(const std::string& title, const std::string& message, const std::string& button1 = "OK",
                            std::optional<std::string> button2 = std::nullopt, std::function<void()> action1 = nullptr,
                            std::function<void()> action2 = nullptr);
    static void NativeLoading(bool on, const std::string& title = "");
    static void TrackEvent(const std::string& action, const std::string& label, int32_t value);
    static void NativeTrace(const std::string& msg);
    static void NativeNote(const std::string& msg);
    static void Vibrate(int32_t elapse = 1000);
    // Without the extension: "", a fresh identifier on every read, "CN". A native result that
    // is not a text reads as absent (empty).
    static std::string NetType();
    static std::string MacAddress();
    static std::string CountryCode();
    // The app's store page: its rating page on iOS, else the configuration's app address.
    void rateApp();
    void downLoadApp(const std::string& appUri, const std::string& appleID);
    // A status event of the extension.
    void onStatus(const std::string& code, const std::string& level);
    // The hook for user actions ("rated_app", "clicked_ad", "register"); no effect.
    static void onUserAction(const std::string& action) { (void)action; }

    // Opens an address with the system: only http and https without control characters, as
    // one argument of xdg-open (no shell). Tests replace the opener.
    static void openURL(const std::string& url);
    static bool openableURL(const std::string& url);
    static void setUrlOpener(std::function<void(const std::string&)> opener);
    // Quits the application: both stores are written first. Tests replace the quitter.
    static void quitApp();
    static void setQuitter(std::function<void()> quitter);
    // What else is written before the process ends (the game's own store).
    static void setBeforeQuit(std::function<void()> flush);
    // Writes the publisher's store and the game's (at every end of the process).
    static void flushStores();

    // --- server time (ms since the epoch) ---
    // The server's time at the last reply, advanced by the millisecond timer since; the
    // device clock until a reply has been handled.
    static double serverTime();
    // Anchors the server clock at a reply: its time, or the device clock when it had none.
    static void anchorServerTime(std::optional<double> serverMs);
    // The same clock, read through the singleton.
    double ServerTime() const { return serverTime(); }
    // Kept for the publisher's own callers: takes nothing, does nothing.
    void SetRedeemFormula() {}

    // --- start-up ---
    static inline const std::string CHANNEL_FILE = "vrin_iap_gateway";
    // The application's own folder (channel file, descriptor): this variable, else the
    // executable's folder.
    static inline const char* const APP_DIR_ENV = "TORVEX_APP_DIR";
    // Set to 1: the silent start (channel file, then the game at once), for scripted runs.
    static inline const char* const SILENT_START_ENV = "TORVEX_SILENT_START";
    // Runs the publisher's start-up on the running application's stage (channel file,
    // configuration, loading screen, sign-in, alerts and update offer) and then calls
    // callback(mute) once. Throws std::invalid_argument for a missing callback.
    void Init(plat::Application* stage, std::function<void(bool)> callback, Vector2D position = {}, int width = 800,
              int height = 480, bool silent = false);
    void Init(const VrinStage& stage, std::function<void(bool)> callback, Vector2D position = {}, int width = 800,
              int height = 480, bool silent = false);
    bool initDone() const { return initDone_; }
    // The stage handed to Init (null before).
    static const VrinStage* stage();
    static double fitScale();
    // The loading screen while it shows.
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }
    bool adReturned() const { return adReturned_; }

    // --- back key, exit, foreground ---
    void ExitGame();

    // Where the facade sets the global sound volume: 0 while the app is in the background,
    // 1 when it is back (the game's own sound switches are not touched). Set by the audio side.
    static void setGlobalVolumeSink(std::function<void(float)> sink);

    void ShowAd(bool visible, const std::string& position = "", const std::string& type = "");

    // --- the publisher's dialogs and prompts ---
    void ShowAbout(const std::string& category);
    void ShowMoreGame();
    void ShowLeaderBoard(int32_t myScore);
    // An interruption moment: the campaign, an interstitial or the rate prompt.
    void setCanDisturb(bool v);
    bool randomRate();
    // The random number of the rate prompt, uniform in [0, 1); tests replace it.
    static void setRandom(std::function<double()> random);
    static std::shared_ptr<plat::Bitmap> getCountryFlag(const std::string& countrycode);
    // The publisher's web address and the carrier's game portal.
    static inline const std::string PUBLISHER_SITE = "www.quenzels.cn";
    static inline const std::string CARRIER_PORTAL = "https://play.ctc.example.cn/";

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
    static void setDPIForTests(std::optional<int> dpi);
    // Forgets the channel, observers, server-time anchor, storage and the singleton (with its
    // timers: call it while the application whose scheduler Init used still exists).
    static void resetForTests();

private:
    Vrin();
    static std::string platformName();
    static const plat::Clock& clock();
    static double storedStart(const std::string& key);
    static void storeStart(const std::string& key, double value);

    // The start-up's steps.
    void readChannel();
    void onLoadConfig();
    void showPreloader();
    void updatePreloader();
    void endFirstPhase();
    void checkError();
    void checkUpdate();
    void takeUpdate();
    void endLoading();
    void onLoadConfig2();
    void askMuteReport();
    void handOver();
    void handleKeyEvent(const plat::KeyEvent& e);
    void onActivation(bool active);
    void showVrinMessage() {}
    void startupAlert(const std::string& title, const std::string& message, const std::string& button1,
                      std::optional<std::string> button2, std::function<void()> action1,
                      std::function<void()> action2 = nullptr);

    std::function<void(bool)> initCB_;
    Vector2D position_;
    int stageW_ = 0, stageH_ = 0;
    std::string _smBackup; // the stage's scale mode when the start-up began
    bool silent_ = false;
    bool initDone_ = false;
    bool mute_ = false;
    bool muteAsked_ = false;
    bool adReturned_ = false;
    bool disturbMode_ = false;
    std::function<void()> alertCB1_, alertCB2_;
    bool alertPending_ = false;
    std::function<void()> startupCB1_, startupCB2_;
    bool startupPending_ = false;
    std::shared_ptr<Preloader> preloader_;
    double loadelapse_ = 0;
    int loadPhase_ = 0; // 1: waiting for the advertisement, 2: the wait after it
    bool adAnsweredInTime_ = false;

    std::unique_ptr<plat::TaskGroup> timers_;
    bool tickStarted_ = false;
    plat::Connection activation_, keys_, frame_, configDone_, extStatus_;
    bool background_ = false;
};
