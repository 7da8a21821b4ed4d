#include "cn/Quenzel/Vrin.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "cn/Quenzel/RecoverObserver.h"
#include "platform/core/Application.h"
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
    plat::Scheduler* scheduler = &stage->scheduler();
    plat::Signal<bool>* activation = &stage->activation;
    // No publisher server on this machine: the start-up anchors the server clock on the
    // device clock and hands over on the next frame; sound is never muted off a phone.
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
    // Back in the foreground: the server clock is read anew; with no publisher server to
    // ask, that is the device clock.
    anchorServerTime(std::nullopt);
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
}
