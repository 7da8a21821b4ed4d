// The facade's bridge to the native extension: every call and its fallback where the
// extension is not usable, the status events, and opening addresses and quitting.
#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/GUID.h"
#include "cn/Quenzel/NativeExtension.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinShared.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "platform/core/Application.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/Debug.h"

extern char** environ;

using vrin_detail::shared;

namespace {
// Calls a native function when the extension is usable; null otherwise.
nlohmann::json callNative(const std::string& fn, nlohmann::json args = nlohmann::json::array()) {
    if (!Vrin::extensionUsable()) return nullptr;
    return shared().extContext->call(fn, args);
}

// A text property of the extension: the fallback without it, empty for a result that is no text.
std::string nativeText(const std::string& fn, const std::function<std::string()>& fallback) {
    if (!Vrin::extensionUsable()) return fallback();
    nlohmann::json r = shared().extContext->call(fn, nlohmann::json::array());
    return r.is_string() ? r.get<std::string>() : std::string();
}

void spawnOpener(const std::string& url) {
    // One argument vector, no shell: the address cannot become a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::print("Vrin.openURL() - xdg-open could not be started for " + url, "FF3333");
        return;
    }
    // xdg-open hands the address over and returns; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
}
} // namespace

const std::shared_ptr<NativeExtension>& Vrin::extContext() { return shared().extContext; }
bool Vrin::extensionUsable() { return shared().extContext && isSupported(); }

void Vrin::setAlertHandler(std::function<void(const Alert&)> handler) { shared().alertHandler = std::move(handler); }

void Vrin::NativeAlert(const std::string& title, const std::string& message, const std::string& button1,
                       std::optional<std::string> button2, std::function<void()> action1, std::function<void()> action2) {
    if (!extensionUsable()) {
        Alert a{title, message, button1, std::move(button2), std::move(action1), std::move(action2)};
        if (auto& h = shared().alertHandler) return h(a);
        return AlertBoxC::show(a);
    }
    // One pending pair for the whole application: a newer native alert replaces it.
    Vrin& v = instance();
    v.alertCB1_ = std::move(action1);
    v.alertCB2_ = std::move(action2);
    v.alertPending_ = true;
    nlohmann::json args = {title, message, button1};
    if (button2) args.push_back(*button2);
    shared().extContext->call("NativeAlert", args);
}

void Vrin::NativeLoading(bool on, const std::string& title) { callNative("NativeLoading", {on, title}); }
void Vrin::TrackEvent(const std::string& action, const std::string& label, int32_t value) {
    callNative("TrackEvent", {action, label, value});
}
void Vrin::NativeTrace(const std::string& msg) { callNative("NativeTrace", {msg}); }
void Vrin::NativeNote(const std::string& msg) { callNative("NativeNote", {msg}); }
void Vrin::Vibrate(int32_t elapse) { callNative("Vibrate", {elapse}); }

std::string Vrin::NetType() {
    return nativeText("NetType", [] { return std::string(); });
}
std::string Vrin::MacAddress() {
    return nativeText("MacAddress", [] { return GUID::create(); });
}
std::string Vrin::CountryCode() {
    return nativeText("CountryCode", [] { return std::string("CN"); });
}

void Vrin::ShowAd(bool visible, const std::string& position, const std::string& type) {
    // Advertisements only when online, or on iOS; never in the silent start.
    if (!extensionUsable() || silent_) return;
    if (!AppConfig::isOnline() && !IsIOS()) return;
    shared().extContext->call("ShowAd", {visible, position, type});
}

void Vrin::rateApp() {
    if (IsIOS() && shared().extContext) {
        const std::string apple = AppConfig::appleID();
        if (!apple.empty()) shared().extContext->call("DownloadApp", {"rate", "", apple});
        return;
    }
    const std::string url = AppConfig::appURL();
    if (!url.empty()) openURL(url);
}

void Vrin::downLoadApp(const std::string& appUri, const std::string& appleID) {
    if (IsIOS() && shared().extContext) {
        shared().extContext->call("DownloadApp", {"download", appUri, appleID});
        return;
    }
    if (!appUri.empty()) openURL(appUri);
}

void Vrin::onStatus(const std::string& code, const std::string& level) {
    if (code == "CLICK") {
        // The pair is cleared before the action runs, so the action may open the next alert.
        // An alert opened over a start-up alert is answered first; the start-up's own pair
        // answers the next press.
        std::function<void()> cb;
        if (alertPending_ || !startupPending_) {
            cb = level == "0" ? alertCB1_ : level == "1" ? alertCB2_ : nullptr;
            alertCB1_ = nullptr;
            alertCB2_ = nullptr;
            alertPending_ = false;
        } else {
            cb = level == "0" ? startupCB1_ : level == "1" ? startupCB2_ : nullptr;
            startupCB1_ = nullptr;
            startupCB2_ = nullptr;
            startupPending_ = false;
        }
        if (cb) cb();
    } else if (code == "ADEVENT") {
        if (level == "0" || level == "1")
            adReturned_ = true;
        else if (level == "2")
            onUserAction("clicked_ad");
    } else if (code == "MUTE") {
        // The start-up report of the native layer: "false" means sound and music off.
        if (muteAsked_ && IsAndroid()) mute_ = level == "false";
    }
}

bool Vrin::openableURL(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

void Vrin::openURL(const std::string& url) {
    if (!openableURL(url)) {
        Debug::print("Vrin.openURL() - not opened: not a plain http or https address", "FF3333");
        return;
    }
    if (auto& opener = shared().urlOpener) return opener(url);
    spawnOpener(url);
}

void Vrin::setUrlOpener(std::function<void(const std::string&)> opener) { shared().urlOpener = std::move(opener); }
void Vrin::setQuitter(std::function<void()> quitter) { shared().quitter = std::move(quitter); }
void Vrin::setBeforeQuit(std::function<void()> flush) { shared().beforeQuit = std::move(flush); }

void Vrin::flushStores() {
    std::string error;
    if (!storage().flush(&error)) Debug::print("Vrin.flushStores() - " + STORAGE_NAME + " not written: " + error, "FF3333");
    if (auto& flush = shared().beforeQuit) flush();
}

void Vrin::quitApp() {
    flushStores();
    if (auto& quitter = shared().quitter) return quitter();
    if (auto* app = plat::Application::current()) app->quit();
}
