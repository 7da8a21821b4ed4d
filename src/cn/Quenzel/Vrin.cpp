/*
 * Carries the facade's platform queries, server clock, publisher's store, SDK layer and timed
 * recovery. Nearly all state sits in one process-wide Shared record, so the static methods work
 * without the singleton, which itself owns the recovery timer and the extension's status
 * connection. Values set by tests take precedence over what the running application or the system
 * reports. Each recovery tick reads period starts from the store, compares them with the server
 * clock through the observers and writes the new starts back.
 */
#include "cn/Quenzel/Vrin.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/AppDescriptor.h"
#include "cn/Quenzel/NativeExtension.h"
#include "cn/Quenzel/Preloader.h"
#include "cn/Quenzel/VrinShared.h"
#include "cn/Quenzel/ui/AboutBoxC.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "cn/Quenzel/ui/MoreGameC.h"
#include "cn/Quenzel/RecoverObserver.h"
#include "cn/Quenzel/VrinPictures.h"
#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/Application.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tweener.h"
#include "platform/stage/StageFrame.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/Debug.h"
#include "util/misc/StoredTime.h"

namespace {
const std::vector<std::string>& channels() {
    static const std::vector<std::string> ids = {"CMCCONLINE", "CMCC", "MM", "MMSMS", "CTC", "DEVELOP", "SKY", "GOOGLE", "APPStore"};
    return ids;
}

} // namespace

namespace vrin_detail {
Shared& shared() {
    // Never destroyed: observers with static lifetime may still leave the list at exit.
    static auto* s = new Shared();
    return *s;
}
} // namespace vrin_detail

namespace {
using vrin_detail::shared;

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
} // namespace

Vrin::Vrin() = default;

// The instance is stored before the status handler is connected, so a handler that calls
// instance() finds it and does not build a second one.
Vrin& Vrin::instance() {
    auto& s = shared();
    if (s.instance) return *s.instance;
    s.instance.reset(new Vrin());
    // The extension's context is asked for once; without one every native call falls back.
    s.extContext = NativeExtension::createContext(EXTENSION_ID);
    if (s.extContext)
        s.instance->extStatus_ = s.extContext->status.scoped(
            [](const std::string& code, const std::string& level) { instance().onStatus(code, level); });
    return *s.instance;
}

const std::optional<std::string>& Vrin::activeGateway() { return shared().gateway; }

void Vrin::setActiveGateway(const std::string& id) {
    const auto& ids = channels();
    // The match is exact and case-sensitive: "APPStore" is accepted, "appstore" throws.
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        throw std::invalid_argument("无效的渠道ID：" + id + "，可用的渠道ID为：CMCCONLINE、CMCC、MM、MMSMS、CTC、DEVELOP、SKY、GOOGLE");
    shared().gateway = id;
}

// The set name wins, then the running application's; default options answer when no application is
// running.
std::string Vrin::platformName() {
    auto& s = shared();
    if (s.platformName) return *s.platformName;
    if (auto* app = plat::Application::current()) return app->platformName();
    return plat::Options{}.resolvedPlatformName();
}

bool Vrin::IsIOS() { return contains(platformName(), "iOS"); }
bool Vrin::IsAndroid() { return contains(platformName(), "Android"); }
bool Vrin::IsMac() { return contains(platformName(), "Macintosh"); }
bool Vrin::IsWindows() { return contains(platformName(), "Windows"); }

std::string Vrin::DeviceType() {
    if (IsIOS()) return "IOS";
    if (IsAndroid()) return "AND";
    if (IsMac()) return "MAC";
    if (IsWindows()) return "WIN";
    return "";
}

bool Vrin::IsChinese() {
    if (!IsIOS() && !IsAndroid()) return true;
    auto& s = shared();
    std::string first;
    // A set list replaces the system's answer even when it is empty, in which case the result is
    // false.
    if (s.languages) {
        if (!s.languages->empty()) first = s.languages->front();
    } else if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) first = locales[0].language;
        // SDL returns the whole list as one allocation that the caller must free, hence the copy
        // of the language first.
        SDL_free(locales);
    }
    return contains(first, "zh");
}

const plat::Clock& Vrin::clock() {
    auto& s = shared();
    if (s.clock) return *s.clock;
    if (auto* app = plat::Application::current()) return app->clock();
    static plat::SystemClock system;
    return system;
}

double Vrin::serverTime() {
    auto& s = shared();
    const plat::Clock& c = clock();
    if (!s.anchored) return static_cast<double>(c.epochMs());
    // With a server time of 1,000,000 anchored at timer value 5,000, a timer value of 8,000 gives
    // 1,003,000. The timer must be the one the anchor was taken from, since only the difference
    // between the two readings has a meaning.
    return c.nowMs() - s.localTime + s.serverTimeAtReply;
}

void Vrin::anchorServerTime(std::optional<double> serverMs) {
    auto& s = shared();
    const plat::Clock& c = clock();
    s.localTime = c.nowMs();
    s.serverTimeAtReply = serverMs ? *serverMs : static_cast<double>(c.epochMs());
    s.anchored = true;
}

void Vrin::setGlobalVolumeSink(std::function<void(float)> sink) { shared().volumeSink = std::move(sink); }

RecoverObserver* Vrin::addRecoverObserver(RecoverObserver* observer) {
    // The list holds plain pointers and owns nothing. Null and repeated observers are not added,
    // so an observer gets at most one turn per tick, yet the argument is returned in every case.
    auto& list = shared().observers;
    if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
    return observer;
}

void Vrin::removeRecoverObserver(RecoverObserver* observer) {
    auto& list = shared().observers;
    // An observer's destructor calls this whether or not it was ever added, so a missing entry is
    // a normal case.
    auto it = std::find(list.begin(), list.end(), observer);
    if (it != list.end()) list.erase(it);
}

size_t Vrin::numRecoverObservers() { return shared().observers.size(); }

void Vrin::startRecoverTick(plat::Scheduler& scheduler) {
    // Once started, later calls do nothing, even with another scheduler. The callback captures
    // this, which is why the task group belongs to the instance.
    if (tickStarted_) return;
    if (!timers_) timers_ = std::make_unique<plat::TaskGroup>(scheduler);
    tickStarted_ = true;
    timers_->setInterval(1000, [this] { onRecoverTimer(); });
}

// Opened on first use and kept; a change of folder drops the handle so that the next call opens
// the store there.
plat::SharedObject& Vrin::storage() {
    auto& s = shared();
    if (!s.storage) {
        std::string dir = s.storageFolder;
        if (dir.empty()) {
            if (auto* app = plat::Application::current())
                dir = app->options().resolvedDataDir();
            else
                dir = plat::Options{}.resolvedDataDir();
        }
        s.storage = plat::SharedObject::open(dir, STORAGE_NAME);
        // Readers look keys up and writers index by key, which needs an object at the root;
        // anything else is replaced by an empty one.
        if (!s.storage->data().is_object()) s.storage->data() = nlohmann::json::object();
    }
    return *s.storage;
}

void Vrin::clearStorage() {
    storage().data() = nlohmann::json::object();
    storage().flush();
}

// The one reading of a stored recovery start. A period runs only from a positive time that is
// not more than a day after the server clock; everything else reads as no period (0): absent,
// 0, a value that is not a number, a negative number, a start far in the future. Taken as
// written, the last three would match neither "no period" nor "running" for good, or count
// down to that future day, and the value would never refill.
double Vrin::storedStart(const std::string& key) {
    const auto& data = storage().data();
    auto it = data.find(key);
    if (it == data.end() || !it->is_number()) return 0;
    const double start = it->get<double>();
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(start > 0) || !StoredTime::believable(start, serverTime())) return 0;
    return start;
}

void Vrin::storeStart(const std::string& key, double value) {
    storage().data()[key] = value;
    storage().flush();
}

// For each observer a start of 0 means no period is running. A value below its maximum opens a
// period, a credit restarts or closes it, and a value found full closes it.
void Vrin::onRecoverTimer() {
    auto& list = shared().observers;
    // Walks by index and rereads the size because callbacks may add or remove observers, which
    // would invalidate iterators.
    for (size_t k = 0; k < list.size(); ++k) {
        RecoverObserver* observer = list[k];
        // Built before the update as a string of its own, since the observer may be gone when the
        // key is needed again.
        const std::string key = "recover_" + observer->field() + "_start_at";
        double start = storedStart(key);
        if (start == 0 && observer->actived()) {
            // The update below still runs in this tick, so the first countdown shows about the
            // full period.
            start = serverTime();
            storeStart(key, start);
        }
        if (start > 0) {
            const bool credited = observer->updateOnTime(start);
            // A callback may have taken the observer off the list (or destroyed it).
            const bool stillHere = k < list.size() && list[k] == observer;
            // The next period counts from now, not from the end of the last one: with 5-minute
            // periods, 12 minutes credit 2 units and the other 2 minutes are not carried over. The
            // stillHere test comes first because the observer may no longer exist.
            if (credited)
                storeStart(key, stillHere && observer->actived() ? serverTime() : 0);
            else if (stillHere && !observer->actived())
                storeStart(key, 0);
        }
    }
}

namespace {
// The descriptor beside the executable; the packaged settings stand in where there is none.
const std::optional<AppDescriptor>& descriptor() {
    auto& s = shared();
    if (!s.descriptorRead) {
        // Set before loading so that a failed attempt is remembered too. The first call therefore
        // fixes the result, including the folder it was read from, until resetForTests.
        s.descriptorRead = true;
        std::string dir;
        if (s.stage) dir = s.stage->appDir;
        if (dir.empty()) {
            const char* env = std::getenv(Vrin::APP_DIR_ENV);
            dir = env && *env ? env : plat::executableDir();
        }
        AppDescriptor d;
        if (d.load(dir)) s.descriptor = d;
    }
    return s.descriptor;
}
} // namespace

std::string Vrin::AppID() { return descriptor() ? descriptor()->id() : VrinSettings::appID(); }
std::string Vrin::AppVersion() { return descriptor() ? descriptor()->versionNumber() : VrinSettings::appVersion(); }
std::string Vrin::AppName() { return descriptor() ? descriptor()->name(IsChinese()) : VrinSettings::appName(); }

void Vrin::attachSdkLayer(plat::DisplayObjectContainer* stage, double width, double height,
                          plat::Signal<const plat::KeyEvent&>* keys) {
    auto& s = shared();
    // Takes any earlier layer off its stage first, so two layers never show at once. The stage and
    // the key signal are kept as plain pointers and must outlive the attachment.
    detachSdkLayer();
    s.sdkLayer = plat::Sprite::create();
    s.sdkLayer->name = "vrinHolder";
    s.sdkStage = stage;
    s.stageW = width;
    s.stageH = height;
    s.keys = keys;
    if (stage) stage->addChild(s.sdkLayer);
}

void Vrin::detachSdkLayer() {
    auto& s = shared();
    if (s.sdkLayer && s.sdkLayer->parent()) s.sdkLayer->parent()->removeChild(s.sdkLayer);
    s.sdkLayer.reset();
    s.sdkStage = nullptr;
    s.keys = nullptr;
}

const std::shared_ptr<plat::Sprite>& Vrin::sdkLayer() { return shared().sdkLayer; }
plat::Signal<const plat::KeyEvent&>* Vrin::sdkKeys() { return shared().keys; }
double Vrin::stage_w() { return shared().stageW; }
double Vrin::stage_h() { return shared().stageH; }

void Vrin::showScreen(const std::shared_ptr<plat::DisplayObject>& mc) {
    auto& s = shared();
    // An object already on the layer is left alone, since the scaling below multiplies its current
    // scale and would compound.
    if (!mc || !s.sdkLayer || mc->parent() == s.sdkLayer.get()) return;
    s.sdkLayer->addChild(mc);
    if (s.sdkStage) s.sdkStage->addChild(s.sdkLayer); // back on top
    const double W = s.stageW, H = s.stageH;
    const double w = mc->width(), h = mc->height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return;
    auto scale = [&](double f) { mc->setScale(mc->scaleX() * f); };
    // An object larger than the screen is shrunk to nine tenths of the fit: 1000x500 on 800x480
    // gets 0.9 * 0.8 = 0.72, so 720x360.
    if (w > W || h > H) return scale(0.9 * std::min(W / w, H / h));
    const bool landscape = W > H;
    const double boxW = landscape ? 860 : 540, boxH = landscape ? 540 : 860;
    if (w > boxW || h > boxH) scale(std::min(boxW / w, boxH / h));
    // Smaller objects are laid out in a nominal box that is then scaled to the screen. On 1280x720
    // the box is 860x540 and the factor min(1.49, 1.33) = 1.33, so a 400x300 object becomes about
    // 533x400.
    scale(std::min(W / boxW, H / boxH));
}

void Vrin::removeScreen(const std::shared_ptr<plat::DisplayObject>& mc) {
    auto& s = shared();
    // Checks the parent first, so an object that is not directly on the layer is left where it is.
    if (mc && s.sdkLayer && mc->parent() == s.sdkLayer.get()) s.sdkLayer->removeChild(mc);
}

void Vrin::setClock(const plat::Clock* clock) { shared().clock = clock; }
void Vrin::setPlatformName(std::optional<std::string> name) { shared().platformName = std::move(name); }
void Vrin::setPreferredLanguages(std::optional<std::vector<std::string>> languages) { shared().languages = std::move(languages); }

void Vrin::setStorageFolder(const std::string& dir) {
    auto& s = shared();
    s.storageFolder = dir;
    s.storage.reset();
}

void Vrin::resetForTests() {
    auto& s = shared();
    // The facade's tweens and timers go before the objects they move.
    if (s.sdkLayer && s.stage && s.stage->tweener) s.stage->tweener->cancelTarget(s.sdkLayer);
    // The instance goes before the extension context, because its status connection is tied to
    // that context's signal.
    s.instance.reset();
    s.gateway.reset();
    s.observers.clear();
    s.anchored = false;
    s.localTime = 0;
    s.serverTimeAtReply = 0;
    s.storage.reset();
    s.storageFolder.clear();
    s.clock = nullptr;
    s.platformName.reset();
    s.languages.reset();
    s.volumeSink = nullptr;
    detachSdkLayer();
    s.stageW = s.stageH = 0;
    s.alertHandler = nullptr;
    s.extContext.reset();
    s.stage.reset();
    s.fitScale = 1;
    s.dpi.reset();
    s.urlOpener = nullptr;
    s.quitter = nullptr;
    s.beforeQuit = nullptr;
    s.random = nullptr;
    s.descriptor.reset();
    // Cleared along with the descriptor; left true, the next lookup would find no descriptor and
    // use the packaged settings without trying to load.
    s.descriptorRead = false;
    AlertBoxC::resetForTests();
    VrinPictures::resetForTests();
    AboutBoxC::resetForTests();
    MoreGameC::resetForTests();
}
