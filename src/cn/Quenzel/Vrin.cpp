#include "cn/Quenzel/Vrin.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/GUID.h"
#include "cn/Quenzel/RecoverObserver.h"
#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/Application.h"
#include "platform/display/Sprite.h"
#include "platform/stage/StageFrame.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/Debug.h"

namespace {
const std::vector<std::string>& channels() {
    static const std::vector<std::string> ids = {"CMCCONLINE", "CMCC", "MM", "MMSMS", "CTC", "DEVELOP", "SKY", "GOOGLE", "APPStore"};
    return ids;
}

struct Shared {
    std::optional<std::string> gateway;
    std::vector<RecoverObserver*> observers;
    // Server clock anchor: the millisecond timer and the server's time at the last reply.
    bool anchored = false;
    double localTime = 0;
    double serverTimeAtReply = 0;
    std::shared_ptr<plat::SharedObject> storage;
    std::string storageFolder;
    const plat::Clock* clock = nullptr;
    std::optional<std::string> platformName;
    std::optional<std::vector<std::string>> languages;
    std::function<void(float)> volumeSink;
    std::unique_ptr<Vrin> instance;
    // The SDK layer and the stage it sits on.
    std::shared_ptr<plat::Sprite> sdkLayer;
    plat::DisplayObjectContainer* sdkStage = nullptr;
    double stageW = 0, stageH = 0;
    plat::Signal<const plat::KeyEvent&>* keys = nullptr;
    std::function<void(const Vrin::Alert&)> alertHandler;
};

Shared& shared() {
    // Never destroyed: observers with static lifetime may still leave the list at exit.
    static auto* s = new Shared();
    return *s;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
} // namespace

Vrin& Vrin::instance() {
    auto& s = shared();
    if (!s.instance) s.instance.reset(new Vrin());
    return *s.instance;
}

const std::optional<std::string>& Vrin::activeGateway() { return shared().gateway; }

void Vrin::setActiveGateway(const std::string& id) {
    const auto& ids = channels();
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        throw std::invalid_argument("无效的渠道ID：" + id + "，可用的渠道ID为：CMCCONLINE、CMCC、MM、MMSMS、CTC、DEVELOP、SKY、GOOGLE");
    shared().gateway = id;
}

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
    if (s.languages) {
        if (!s.languages->empty()) first = s.languages->front();
    } else if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) first = locales[0].language;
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
    return c.nowMs() - s.localTime + s.serverTimeAtReply;
}

void Vrin::anchorServerTime(std::optional<double> serverMs) {
    auto& s = shared();
    const plat::Clock& c = clock();
    s.localTime = c.nowMs();
    s.serverTimeAtReply = serverMs ? *serverMs : static_cast<double>(c.epochMs());
    s.anchored = true;
}

void Vrin::Init(plat::Application* stage, std::function<void(bool)> callback, Vector2D position, int width, int height,
                bool silent) {
    if (!callback) throw std::invalid_argument("初始化回调函数不能为空！");
    if (!stage) stage = plat::Application::current();
    if (!stage) throw std::invalid_argument("Vrin.Init() needs the running application");
    initCB_ = std::move(callback);
    position_ = position;
    stageW_ = width;
    stageH_ = height;
    silent_ = silent;
    if (!timers_) timers_ = std::make_unique<plat::TaskGroup>(stage->scheduler());
    if (!VrinSettings::loaded()) VrinSettings::load(stage->options().resolvedAssetsDir(), stage->options().serverRoot);
    plat::Scheduler* scheduler = &stage->scheduler();
    plat::Signal<bool>* activation = &stage->activation;
    // No publisher server on this machine: the start-up anchors the server clock on the
    // device clock and hands over on the next frame; sound is never muted off a phone.
    // The publisher's layer over the game's own display tree.
    if (auto* frame = plat::StageFrame::current(); frame && !shared().sdkLayer)
        attachSdkLayer(frame->classic().get(), stage->width(), stage->height(), &stage->keyEvent);
    timers_->post([this, scheduler, activation] {
        anchorServerTime(std::nullopt);
        initDone_ = true;
        auto cb = initCB_;
        cb(false);
        activation_ = activation->scoped([this](bool active) { onActivation(active); });
        startRecoverTick(*scheduler);
    });
}

void Vrin::setGlobalVolumeSink(std::function<void(float)> sink) { shared().volumeSink = std::move(sink); }

void Vrin::onActivation(bool active) {
    auto& sink = shared().volumeSink;
    // Deactivation and activation alternate: a repeated one changes nothing.
    if (active == !background_) return;
    background_ = !active;
    if (!active) {
        if (sink) sink(0);
        return;
    }
    // Back in the foreground: the server clock is read anew (one request to the server;
    // without a server, the device clock).
    AppConfig::refreshServertime();
    if (sink) sink(1);
}

void Vrin::ShowAd(bool visible, const std::string& position, const std::string& type) {
    // Advertisements need the native extension, which exists only on a phone.
    (void)visible;
    (void)position;
    (void)type;
}

void Vrin::ShowMoreGame() {
    Debug::print("Vrin.ShowMoreGame() - the more-games dialog is not available in this build", "FF3333");
}

RecoverObserver* Vrin::addRecoverObserver(RecoverObserver* observer) {
    auto& list = shared().observers;
    if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
    return observer;
}

void Vrin::removeRecoverObserver(RecoverObserver* observer) {
    auto& list = shared().observers;
    auto it = std::find(list.begin(), list.end(), observer);
    if (it != list.end()) list.erase(it);
}

size_t Vrin::numRecoverObservers() { return shared().observers.size(); }

void Vrin::startRecoverTick(plat::Scheduler& scheduler) {
    if (tickStarted_) return;
    if (!timers_) timers_ = std::make_unique<plat::TaskGroup>(scheduler);
    tickStarted_ = true;
    timers_->setInterval(1000, [this] { onRecoverTimer(); });
}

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
        if (!s.storage->data().is_object()) s.storage->data() = nlohmann::json::object();
    }
    return *s.storage;
}

void Vrin::clearStorage() {
    storage().data() = nlohmann::json::object();
    storage().flush();
}

double Vrin::storedStart(const std::string& key) {
    const auto& data = storage().data();
    auto it = data.find(key);
    // Anything but a number counts as no period running.
    if (it == data.end() || !it->is_number()) return 0;
    return it->get<double>();
}

void Vrin::storeStart(const std::string& key, double value) {
    storage().data()[key] = value;
    storage().flush();
}

void Vrin::onRecoverTimer() {
    auto& list = shared().observers;
    for (size_t k = 0; k < list.size(); ++k) {
        RecoverObserver* observer = list[k];
        const std::string key = "recover_" + observer->field() + "_start_at";
        double start = storedStart(key);
        if (start <= 0 && observer->actived()) {
            start = serverTime();
            storeStart(key, start);
        }
        if (start > 0) {
            const bool credited = observer->updateOnTime(start);
            // A callback may have taken the observer off the list (or destroyed it).
            const bool stillHere = k < list.size() && list[k] == observer;
            if (credited)
                storeStart(key, stillHere && observer->actived() ? serverTime() : 0);
            else if (stillHere && !observer->actived())
                storeStart(key, 0);
        }
    }
}

std::string Vrin::AppID() { return VrinSettings::appID(); }
std::string Vrin::AppVersion() { return VrinSettings::appVersion(); }
std::string Vrin::AppName() { return VrinSettings::appName(); }
std::string Vrin::MacAddress() { return GUID::create(); }

void Vrin::attachSdkLayer(plat::DisplayObjectContainer* stage, double width, double height,
                          plat::Signal<const plat::KeyEvent&>* keys) {
    auto& s = shared();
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
    if (!mc || !s.sdkLayer || mc->parent() == s.sdkLayer.get()) return;
    s.sdkLayer->addChild(mc);
    if (s.sdkStage) s.sdkStage->addChild(s.sdkLayer); // back on top
    const double W = s.stageW, H = s.stageH;
    const double w = mc->width(), h = mc->height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return;
    auto scale = [&](double f) { mc->setScale(mc->scaleX() * f); };
    if (w > W || h > H) return scale(0.9 * std::min(W / w, H / h));
    const bool landscape = W > H;
    const double boxW = landscape ? 860 : 540, boxH = landscape ? 540 : 860;
    if (w > boxW || h > boxH) scale(std::min(boxW / w, boxH / h));
    scale(std::min(W / boxW, H / boxH));
}

void Vrin::removeScreen(const std::shared_ptr<plat::DisplayObject>& mc) {
    auto& s = shared();
    if (mc && s.sdkLayer && mc->parent() == s.sdkLayer.get()) s.sdkLayer->removeChild(mc);
}

void Vrin::setAlertHandler(std::function<void(const Alert&)> handler) { shared().alertHandler = std::move(handler); }

void Vrin::NativeAlert(const std::string& title, const std::string& message, const std::string& button1,
                       const std::string& button2, std::function<void()> action1, std::function<void()> action2) {
    Alert a{title, message, button1, button2, std::move(action1), std::move(action2)};
    if (auto& h = shared().alertHandler) return h(a);
    Debug::print("Vrin.NativeAlert() - " + title + ": " + message, "FF3333");
}

void Vrin::NativeLoading(bool on, const std::string& title) {
    // The indicator is native; this platform has none.
    (void)on;
    (void)title;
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
}
