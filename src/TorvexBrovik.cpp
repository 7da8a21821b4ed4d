#include "TorvexBrovik.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "AudioHub.h"
#include "CourseSettings.h"
#include "Persistent.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelRecords.h"
#include "ui/GameController.h"
#include "ui/hud/GameHud.h"
#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FreeMemory.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Shape.h"
#include "platform/image/ImageCodec.h"
#include "platform/stage/StageFrame.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/DataLoader.h"
#include "util/data/Localization.h"
#include "util/data/PlayerProfile.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/ScreenTime.h"
#include "util/gui/StdLabel.h"
#include "util/misc/Debug.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

namespace {
// The music starts a little after the first menu, counted in frames of the updater.
constexpr int MUSIC_DELAY_FRAMES = 50;
struct Shared {
    TorvexBrovik* raw = nullptr;
    std::string state;
    double screenWidth = 800, screenHeight = 480, scaleRatio = 0.6;
    std::map<std::string, TorvexBrovik::PanelFactory> factories;
};
Shared& shared() {
    static Shared s;
    return s;
}

plat::ImagePtr readStartPicture(const std::string& assetsDir) {
    // A screen-sized JPEG takes a few hundred kilobytes.
    constexpr size_t MAX_PICTURE_BYTES = 16u << 20;
    std::vector<uint8_t> bytes;
    std::string error;
    if (plat::FileBytes::read(assetsDir + "/start.jpg", MAX_PICTURE_BYTES, &bytes, &error) != plat::FileBytes::Status::Ok)
        return nullptr;
    return plat::ImageCodec::decode(bytes, &error);
}

// The picture averaged down to w x h when it is larger (only the screen-sized copy is kept:
// the source goes right after).
plat::ImagePtr fitPicture(const plat::ImagePtr& src, int w, int h) {
    if (!src || w <= 0 || h <= 0 || (src->width <= w && src->height <= h)) return src;
    auto out = std::make_shared<plat::Image>(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * src->height / h, y1 = std::max(y0 + 1, (y + 1) * src->height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * src->width / w, x1 = std::max(x0 + 1, (x + 1) * src->width / w);
            double sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &src->pixels[(static_cast<size_t>(sy) * src->width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const double n = static_cast<double>((y1 - y0) * (x1 - x0));
            uint8_t* q = &out->pixels[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>(sum[c] / n + 0.5);
        }
    }
    return out;
}
} // namespace

// What the loading chain holds while it runs.
struct TorvexBrovik::Chain {
    plat::Connection zipComplete, zipFailed, loaderFailed;
    std::string pendingPath;
    std::string assetsDir; // where the files outside the asset zip are read from
};

TorvexBrovik::TorvexBrovik() : chain_(std::make_unique<Chain>()) { shared().raw = this; }

TorvexBrovik::~TorvexBrovik() {
    if (shared().raw == this) shared().raw = nullptr;
}

TorvexBrovik* TorvexBrovik::instance() { return shared().raw; }

std::shared_ptr<TorvexBrovik> TorvexBrovik::instancePtr() {
    auto* raw = shared().raw;
    return raw ? std::static_pointer_cast<TorvexBrovik>(raw->weak_from_this().lock()) : nullptr;
}

const std::string& TorvexBrovik::state() { return shared().state; }

void TorvexBrovik::setState(const std::string& s) {
    auto& sh = shared();
    if (sh.state.empty() && s == MENU_OPTION_MAIN)
        Updater::getInstance().delayedCall([] { AudioHub::playMusic(); }, MUSIC_DELAY_FRAMES);
    else if (s != GAME && sh.state == GAME)
        AudioHub::playMusic();
    TorvexBrovik* root = instance();
    if (s != GAME && root) root->showBackground(true);
    sh.state = s;
    if (!root) return;
    if (!root->uiLayer_) {
        root->uiLayer_ = UILayer::create();
        root->addChild(root->uiLayer_);
    }
    // Hold the layer: a panel's handler may be what set the state.
    auto layer = root->uiLayer_;
    layer->update();
}

UILayer* TorvexBrovik::uiLayer() {
    auto* root = instance();
    return root ? root->uiLayer_.get() : nullptr;
}

double TorvexBrovik::screenWidth() { return shared().screenWidth; }
double TorvexBrovik::screenHeight() { return shared().screenHeight; }
double TorvexBrovik::scaleRatio() { return shared().scaleRatio; }

void TorvexBrovik::setScreenSize(double w, double h) {
    auto& s = shared();
    s.screenWidth = w;
    s.screenHeight = h;
    s.scaleRatio = scaleRatioFor(h);
}

void TorvexBrovik::setPanelFactory(const std::string& state, PanelFactory factory) {
    shared().factories[state] = std::move(factory);
}

TorvexBrovik::PanelFactory TorvexBrovik::panelFactory(const std::string& state) {
    auto& f = shared().factories;
    auto it = f.find(state);
    return it == f.end() ? PanelFactory{} : it->second;
}

void TorvexBrovik::resetForTests() {
    auto& s = shared();
    s.state.clear();
    s.factories.clear();
    setScreenSize(800, 480);
}

void TorvexBrovik::showBackground(bool visible) {
    if (!background_) return;
    background_->setVisible(visible);
    // Behind a run or the vehicle select the picture and its texture (1.5 MB each at 800x480)
    // are let go, and made again from the file when a screen shows it. Its scale stays.
    if (!visible)
        background_->setBitmapData(nullptr);
    else if (!background_->bitmapData())
        background_->setBitmapData(startPicture());
}

plat::ImagePtr TorvexBrovik::startPicture() const {
    return fitPicture(readStartPicture(backgroundDir_), static_cast<int>(screenWidth()), static_cast<int>(screenHeight()));
}

void TorvexBrovik::drawCommonBg(plat::Sprite& sprite, double w, double h) {
    auto& g = sprite.graphics();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // A screen-sized catch-all: touches that land only on it still reach the run's HUD.
    sprite.setBackgroundHitArea(true);
}

void TorvexBrovik::drawCommonArea(plat::DisplayObjectContainer& parent, double x, double y, double w, double h, bool alpha) {
    auto shape = plat::Shape::create();
    shape->graphics().beginBitmapFill(AssetsZipDispenser::getBitmapData("common_bg"), {}, true, true);
    shape->graphics().drawRect(0, 0, w, h);
    shape->graphics().endFill();
    shape->setX(x);
    shape->setY(y);
    shape->setAlpha(alpha ? 0.5 : 1);
    parent.addChild(shape);
}

void TorvexBrovik::start(plat::Application& app, plat::StageFrame& frame) {
    app_ = &app;
    app.setFrameRate(30);
    frame.setScaleMode("noScale");
    frame.setBackgroundColor(0x000000);
    // The publisher's screens come first and keep the player waiting for seconds. Meanwhile a
    // caption of each filtered look the menus use (the labels' outline, the buttons' bevel) is
    // drawn aside: on a machine whose shader cache is still empty, the software driver builds
    // their programs here, in the publisher's first black frames, instead of in the main menu's
    // first frame (about 150 ms there).
    frame.drawAside(StdLabel::create("Torvex", "_sans", 11, 0xFFFFFF, true));
    auto caption = StdLabel::create("Torvex", "_sans", 20, 0xFFDE41, false);
    caption->setFilters(BitmapButton::captionFilters());
    frame.drawAside(caption);
    Vrin::setActiveGateway("GOOGLE");
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Vrin::instance().Init(
        &app,
        [self](bool mute) {
            if (auto root = self.lock()) static_cast<TorvexBrovik&>(*root).init(mute);
        },
        Vector2D(0, 0), 800, 480);
}

void TorvexBrovik::init(bool mute) {
    if (started_) return;
    started_ = true;
    mute_ = mute;
    plat::Application* app = app_ ? app_ : plat::Application::current();
    // Laid out for the stage's screen; a window resized later shows it scaled to fit.
    if (auto* frame = plat::StageFrame::current())
        setScreenSize(frame->width(), frame->height());
    else if (app)
        setScreenSize(app->width(), app->height());

    const std::string assetsDir = app ? app->options().resolvedAssetsDir() : plat::Options{}.resolvedAssetsDir();
    backgroundDir_ = assetsDir;
    background_ = plat::Bitmap::create(startPicture(), true);
    if (background_->bitmapData()) {
        background_->setWidth(screenWidth());
        background_->setHeight(screenHeight());
    } else {
        Debug::print("TorvexBrovik.init() - no start picture in " + assetsDir, "FF3333");
    }
    addChildAt(background_, 0);
    chain_->assetsDir = assetsDir;

    StdLabel::setupStdFormat("_sans", 0xFFFFFF, 11, true);
    StdLabel::setStandardFilters({plat::GlowFilter::make(0x000000, 1, 2, 2, 9)});
    if (app) Key::initialize(*app);

    auto& chain = *chain_;
    chain.zipComplete = AssetsZipDispenser::getDispatcher().complete.scoped([this] { onZipComplete(); });
    chain.zipFailed = AssetsZipDispenser::getDispatcher().failed.scoped(
        [this](const std::string& why) { failStartup("assets/gfx.zip", why); });
    chain.loaderFailed = DataLoader::anyFailed().scoped([this](const std::string& path, const std::string& why) {
        if (path == chain_->pendingPath) failStartup(path, why);
    });
    AssetsZipDispenser::loadZip("assets/gfx.zip");
}

void TorvexBrovik::onZipComplete() {
    chain_->zipComplete = {};
    chain_->zipFailed = {};
    chain_->pendingPath = "assets/level_config.xml";
    // The loaders keep themselves alive: their callbacks reach the root only while it exists.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    DataLoader::loadData(chain_->pendingPath, [this, self](const DataLoader::Result& r) {
        if (!r.xml || self.expired()) return; // a parse failure's notice follows
        // The built-in ghost runs; without them every course simply has no ghost.
        LevelRecords::load(chain_->assetsDir + "/" + LevelRecords::FILE_NAME);
        CourseSettings::apply(*r.xml);
        chain_->pendingPath = std::string("assets/copy_") + (Vrin::IsChinese() ? "cn" : "en") + ".xml";
        DataLoader::loadData(chain_->pendingPath, [this, self](const DataLoader::Result& texts) {
            if (!texts.xml || self.expired()) return;
            chain_->pendingPath.clear();
            chain_->loaderFailed = {};
            // The loading is over: hand the decoders' scratch memory back to the system.
            plat::FreeMemory::giveBack();
            persistent_ = std::make_unique<Persistent>("", &ScreenTime::scheduler());
            // Muted by the device: both switches off. Otherwise the player's own choice stands.
            Persistent::applyStartupMute(mute_);
            AudioHub::init();
            const auto& profile = Persistent::getPlayerProfile();
            AudioHub::setSoundEnabled(profile.getString("sound_muted").value_or("f") != "t");
            AudioHub::setMusicEnabled(profile.getString("music_muted").value_or("f") != "t");
            Localization::setTranslations(*texts.xml);
            setState(MENU_OPTION_MAIN);
            Updater::getInstance().startFrame();
            ready.emit();
        });
    });
}

void TorvexBrovik::onDeactive() {
    plat::Application* app = app_ ? app_ : plat::Application::current();
    deactiveConnection_.reset();
    if (app) activeConnection_ = app->activation.scoped([this](bool active) {
        if (active) onActive();
    });
    AudioHub::setSoundEnabled(false);
    AudioHub::setMusicEnabled(false);
    if (auto* hud = dynamic_cast<GameHud*>(GameController::gameHud())) hud->pauseNow();
    Updater::getInstance().stopFrame();
}

void TorvexBrovik::onActive() {
    plat::Application* app = app_ ? app_ : plat::Application::current();
    activeConnection_.reset();
    if (app) deactiveConnection_ = app->activation.scoped([this](bool active) {
        if (!active) onDeactive();
    });
    // A popup that muted sound keeps it off until it goes.
    if (!uiLayer_ || !uiLayer_->popup()) {
        const auto& profile = Persistent::getPlayerProfile();
        AudioHub::setSoundEnabled(profile.getString("sound_muted").value_or("f") != "t");
        AudioHub::setMusicEnabled(profile.getString("music_muted").value_or("f") != "t");
    }
    Updater::getInstance().startFrame();
}

void TorvexBrovik::failStartup(const std::string& path, const std::string& why) {
    if (!startupError_.empty()) return;
    // The player sees which file stopped the game; the trace has the reason.
    startupError_ = "Unable to start: " + path + " could not be read.";
    Debug::print("TorvexBrovik.failStartup() - " + startupError_ + " " + why, "FF3333");
    chain_->pendingPath.clear();
    errorLabel_ = StdLabel::create(startupError_, "", 18 * std::max(1.0, scaleRatio()), 0xFFFFFF);
    errorLabel_->enforceMaxSize(screenWidth() - 20, screenHeight());
    errorLabel_->setX(10);
    errorLabel_->setY(screenHeight() - errorLabel_->height() - 10);
    addChild(errorLabel_);
    plat::Application* app = app_ ? app_ : plat::Application::current();
    if (app) app->setExitCode(1);
    failed.emit(startupError_);
}
