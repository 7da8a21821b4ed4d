// The publisher's start-up: channel file, splash or pause, configuration, loading screen with
// its advertisement, sign-in, error alerts and update offer, fade-out and the hand-over to the
// game; the back key and the foreground handling that go with it.
#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/NativeExtension.h"
#include "cn/Quenzel/Preloader.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinPictures.h"
#include "cn/Quenzel/VrinSettings.h"
#include "cn/Quenzel/ui/DialogKeys.h"
#include "cn/Quenzel/VrinShared.h"
#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/core/KeyCodes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/stage/StageFrame.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

using vrin_detail::shared;

namespace {
// Removes the first occurrence of c, if any.
void eraseFirst(std::string& s, char c) {
    if (auto at = s.find(c); at != std::string::npos) s.erase(at, 1);
}

void fadeLayer(double alpha, double seconds, std::function<void()> done) {
    auto& s = shared();
    if (!s.sdkLayer) return done();
    if (!s.stage || !s.stage->tweener) {
        s.sdkLayer->setAlpha(alpha);
        return done();
    }
    plat::TweenOptions o;
    o.onComplete = std::move(done);
    s.stage->tweener->to(s.sdkLayer, seconds, {{"alpha", alpha}}, std::move(o));
}
} // namespace

const VrinStage* Vrin::stage() { return shared().stage ? &*shared().stage : nullptr; }
double Vrin::fitScale() { return shared().fitScale; }

int Vrin::DPI() {
    auto& s = shared();
    if (s.dpi) return *s.dpi;
    float ddpi = 0;
    // A screen that reports nothing (offscreen, some desktops) counts as the usual 160.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        return static_cast<int>(ddpi);
    return 160;
}
void Vrin::setDPIForTests(std::optional<int> dpi) { shared().dpi = dpi; }

void Vrin::Init(plat::Application* app, std::function<void(bool)> callback, Vector2D position, int width, int height,
                bool silent) {
    if (!callback) throw std::invalid_argument("初始化回调函数不能为空！");
    if (!app) app = plat::Application::current();
    if (!app) throw std::invalid_argument("Vrin.Init() needs the running application");
    if (!VrinSettings::loaded()) VrinSettings::load(app->options().resolvedAssetsDir(), app->options().serverRoot);
    VrinStage st;
    plat::StageFrame* frame = plat::StageFrame::current();
    if (frame) {
        st.root = frame->classic().get();
        st.setBackgroundColor = [frame](uint32_t rgb) { frame->setBackgroundColor(rgb); };
        st.scaleMode = [frame] { return frame->scaleMode(); };
        st.setScaleMode = [frame](const std::string& mode) { frame->setScaleMode(mode); };
    }
    st.width = frame ? frame->width() : app->width();
    st.height = frame ? frame->height() : app->height();
    st.scheduler = &app->scheduler();
    st.tweener = GameServices::tweener();
    st.enterFrame = &app->enterFrame;
    st.keys = &app->keyEvent;
    st.activation = &app->activation;
    const char* dir = std::getenv(APP_DIR_ENV);
    st.appDir = dir && *dir ? dir : plat::executableDir();
    // Scripted runs that want the game at once ask for the silent start.
    const char* quick = std::getenv(SILENT_START_ENV);
    if (quick && std::string(quick) == "1") silent = true;
    Init(st, std::move(callback), position, width, height, silent);
}

void Vrin::Init(const VrinStage& st, std::function<void(bool)> callback, Vector2D position, int width, int height,
                bool silent) {
    if (!callback) throw std::invalid_argument("初始化回调函数不能为空！");
    if (!st.scheduler) throw std::invalid_argument("Vrin.Init() needs a scheduler");
    auto& s = shared();
    if (s.stage) {
        // The start-up runs once per process: a second one would stack a second layer and
        // fetch everything again.
        Debug::print("Vrin.Init() - the publisher's start-up has already run; ignored", "FF3333");
        return;
    }
    initCB_ = std::move(callback);
    silent_ = silent;
    position_ = position;
    stageW_ = width;
    stageH_ = height;
    s.stage = st;
    if (st.setBackgroundColor) st.setBackgroundColor(0x000000);
    if (st.scaleMode) _smBackup = st.scaleMode();
    if (st.setScaleMode) st.setScaleMode("noScale");
    // The publisher's layer over the game's own display tree, with the extent of the screen.
    attachSdkLayer(st.root, st.width, st.height, st.keys);
    const double W = st.width, H = st.height;
    s.fitScale = std::min(std::min(H, W) / 540, std::max(H, W) / 860);
    auto outline = plat::Shape::create();
    outline->graphics().lineStyle(2, 0xFFFFFF, 0);
    outline->graphics().drawRect(0, 0, W, H);
    s.sdkLayer->addChild(outline);
    if (!timers_) timers_ = std::make_unique<plat::TaskGroup>(*st.scheduler);
    if (st.keys) keys_ = st.keys->scoped([this](const plat::KeyEvent& e) { handleKeyEvent(e); });
    // The channel file is read as a load: its completion comes on the next frame.
    timers_->post([this] { readChannel(); });
}

void Vrin::readChannel() {
    // The file holds one short name; anything far larger, or not a regular file, is refused
    // like a wrong name.
    constexpr size_t MAX_CHANNEL_FILE_BYTES = 4096;
    std::string id, why;
    const plat::FileBytes::Status read = plat::FileBytes::read(stage()->appDir + "/" + CHANNEL_FILE, MAX_CHANNEL_FILE_BYTES, &id, &why);
    if (read != plat::FileBytes::Status::Ok && read != plat::FileBytes::Status::Missing) {
        Debug::print("Vrin.readChannel() - the channel file was refused, the start-up stops: " + why, "FF3333");
        return;
    }
    if (read == plat::FileBytes::Status::Ok) {
        eraseFirst(id, '\r');
        eraseFirst(id, '\n');
        eraseFirst(id, ' ');
        try {
            setActiveGateway(id);
        } catch (const std::exception& e) {
            // A packaging fault: the start-up goes no further and the screen stays black.
            Debug::print(std::string("Vrin.readChannel() - the channel file was refused, the start-up stops: ") + e.what(),
                         "FF3333");
            return;
        }
    }
    if (silent_)
        onLoadConfig2();
    else
        onLoadConfig();
}

void Vrin::onLoadConfig() {
    if (IsIOS()) setActiveGateway("APPStore");
    const bool ctc = activeGateway() == "CTC";
    const VrinStage& st = *stage();
    std::weak_ptr<plat::DisplayObject> logo;
    if (ctc && st.root) {
        auto bmp = plat::Bitmap::create(VrinPictures::get("ctc_logo"), true);
        bmp->name = "ctclogo";
        const double w = bmp->width(), h = bmp->height();
        if (w > 0 && h > 0) {
            bmp->setScale(std::max(st.width / w, st.height / h));
            bmp->setX((st.width - bmp->width()) / 2);
            bmp->setY((st.height - bmp->height()) / 2);
        }
        st.root->addChild(bmp);
        logo = bmp;
    }
    timers_->setTimeout(ctc ? 3000 : 100, [this, logo] {
        if (auto l = logo.lock(); l && l->parent()) l->parent()->removeChild(l);
        configDone_ = AppConfig::dispatcher().scoped([this] { showPreloader(); });
        AppConfig::getConfig();
    });
}

void Vrin::showPreloader() {
    if (preloader_ || initDone_ || loadPhase_) return; // the configuration's end is handled once
    auto& s = shared();
    const double W = s.stageW, H = s.stageH;
    preloader_ = Preloader::create();
    s.sdkLayer->addChild(preloader_);
    preloader_->setScale(1.5 * DPI() / preloader_->width());
    if (IsIOS() || IsAndroid()) {
        if (s.extContext) s.extContext->call("InitExtension", {AppConfig::admobID()});
        ShowAd(true, W > H ? AD_POS_LEFT : AD_POS_TOP, AD_TYPE_SQUARE);
    } else {
        adReturned_ = true;
    }
    const double w = preloader_->width(), h = preloader_->height();
    if (AppConfig::isOnline() || IsIOS()) {
        // Beside the advertisement.
        double x = W > H ? 3 * W / 4 - w / 2 : (W - w) / 2;
        double y = W > H ? (H - h) / 2 : 3 * H / 4 - h / 2;
        preloader_->setX(std::max(0.0, x));
        preloader_->setY(std::max(0.0, y));
    } else {
        preloader_->setX((W - w) / 2);
        preloader_->setY((H - h) / 2);
        adReturned_ = true; // no advertisement is shown
    }
    preloader_->loadingTxt->gotoAndStop(IsChinese() ? 2 : 1);
    s.sdkLayer->setAlpha(0);
    fadeLayer(1, 2.0, [] {});
    loadelapse_ = static_cast<double>(clock().epochMs());
    loadPhase_ = 1;
    if (auto* ef = stage()->enterFrame) frame_ = ef->scoped([this] { updatePreloader(); });
}

void Vrin::updatePreloader() {
    const double now = static_cast<double>(clock().epochMs());
    if (loadPhase_ == 1) {
        if (adReturned_ || now - loadelapse_ > 5000) {
            loadelapse_ = now;
            loadPhase_ = 2;
            askMuteReport();
        }
        return;
    }
    if (loadPhase_ != 2) return;
    // After an answer the screen stays more than 5000 ms; after a time-out it goes on at once.
    if (adReturned_ && now - loadelapse_ <= 5000) return;
    loadPhase_ = 3;
    frame_ = {};
    User::login();
    timers_->setTimeout(500, [this] { checkError(); });
}

void Vrin::askMuteReport() {
    if (!IsAndroid() || !shared().extContext || activeGateway() == "DEVELOP") return;
    muteAsked_ = true;
    shared().extContext->call("StartupReport", nlohmann::json::array());
}

void Vrin::startupAlert(const std::string& title, const std::string& message, const std::string& button1,
                        std::optional<std::string> button2, std::function<void()> action1, std::function<void()> action2) {
    if (!extensionUsable()) return NativeAlert(title, message, button1, std::move(button2), std::move(action1), std::move(action2));
    // The start-up keeps its own pair: an exit prompt opened meanwhile cannot take it over.
    startupCB1_ = std::move(action1);
    startupCB2_ = std::move(action2);
    startupPending_ = true;
    nlohmann::json args = {title, message, button1};
    if (button2) args.push_back(*button2);
    shared().extContext->call("NativeAlert", args);
}

void Vrin::checkError() {
    const std::string err = AppConfig::error();
    auto next = [this] { checkUpdate(); };
    if (err == "app not found.")
        startupAlert("错误", "服务器未配置此应用，请联系运营人员配置:" + AppID(), "OK", std::nullopt, next);
    else if (err == "version of gateway not found.")
        startupAlert("错误",
                     "服务器未配置此应用在" + activeGateway().value_or("") + "上的版本" + AppVersion() + "，请联系运营人员配置!",
                     "OK", std::nullopt, next);
    else
        checkUpdate();
}

void Vrin::checkUpdate() {
    if (!AppConfig::updateAvailable()) return endLoading();
    const bool zh = IsChinese();
    const std::string title = (zh ? "发现新版本：" : "New version available:") + AppConfig::latestVersion();
    const std::string update = zh ? "更新" : "Update";
    auto take = [this] { takeUpdate(); };
    if (AppConfig::updateRequired())
        startupAlert(title, AppConfig::latestDesc(), update, std::nullopt, take);
    else
        startupAlert(title, AppConfig::latestDesc(), update, std::string(zh ? "稍后" : "Cancel"), take, [this] { endLoading(); });
}

void Vrin::takeUpdate() {
    // The loading screen stays until the application has quit; the game is never called.
    openURL(AppConfig::latestUrl());
    timers_->setTimeout(3000, [] { quitApp(); });
}

void Vrin::endLoading() {
    ShowAd(false, "", "");
    if (IsIOS()) {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        TrackEvent("open2", "at", local.tm_mday);
    }
    fadeLayer(0, 1.5, [this] {
        auto& s = shared();
        if (preloader_ && s.sdkLayer) s.sdkLayer->removeChild(preloader_);
        preloader_.reset();
        handOver();
    });
}

void Vrin::onLoadConfig2() {
    if ((IsIOS() || IsAndroid()) && shared().extContext) shared().extContext->call("InitExtension", {AppConfig::admobID()});
    askMuteReport();
    handOver();
}

void Vrin::handOver() {
    auto cb = std::move(initCB_);
    initCB_ = nullptr;
    initDone_ = true;
    const VrinStage& st = *stage();
    if (st.setScaleMode && !_smBackup.empty()) st.setScaleMode(_smBackup);
    if (cb) cb(mute_);
    auto& s = shared();
    // A stage that the runtime scales from the game's design size: the layer, laid out for the
    // full screen, is brought back to that size so that the stage's scaling gives the screen.
    if (s.sdkLayer && (_smBackup == "exactFit" || _smBackup == "showAll") && st.width > 0 && st.height > 0) {
        s.sdkLayer->setScaleX(stageW_ / st.width);
        s.sdkLayer->setScaleY(stageH_ / st.height);
    }
    if (s.sdkLayer) s.sdkLayer->setAlpha(1);
    if (auto* act = stage()->activation) activation_ = act->scoped([this](bool active) { onActivation(active); });
    startRecoverTick(*stage()->scheduler);
}

void Vrin::handleKeyEvent(const plat::KeyEvent& e) {
    if (!e.down) return;
    // A drawn dialog on the screen takes Enter and Escape first: Escape there answers it.
    if (DialogKeys::answer(e.code)) return;
    // Desktop keyboards have no back key: Escape stands for it there.
    if (e.code == plat::key::BACK || (e.code == plat::key::ESC && !isSupported())) ExitGame();
}

void Vrin::ExitGame() {
    const auto& gw = activeGateway();
    if ((gw == "CMCCONLINE" || gw == "CMCC") && extensionUsable()) {
        shared().extContext->call("ExitGame", nlohmann::json::array());
        return;
    }
    if (IsChinese())
        NativeAlert(AppName(), "确定退出游戏？", "确定", std::string("取消"), [] { quitApp(); });
    else
        NativeAlert(AppName(), "Quit game now？", "OK", std::string("Cancel"), [] { quitApp(); });
}

void Vrin::onActivation(bool active) {
    auto& sink = shared().volumeSink;
    // Deactivation and activation alternate: a repeated one changes nothing.
    if (active == !background_) return;
    background_ = !active;
    if (!active) {
        if (sink) sink(0);
        return;
    }
    // Back in the foreground: the server clock is read anew (one request to the server).
    AppConfig::refreshServertime();
    if (sink) sink(1);
}
