#include "ui/GameController.h"

#include "BrovikEventDispatcher.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "game/Game.h"
#include "game/IGameHud.h"
#include "game/RunSession.h"
#include "platform/core/Application.h"
#include "platform/display/Event.h"
#include "platform/hud/HudLayer.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/stage/StageFrame.h"
#include "ui/hud/GameHud.h"
#include "ui/hud/TextureManager.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

namespace {
const char* LOADING_TEXT = "loading_level";

void setLoadingProgress(double p) {
    if (auto* layer = TorvexBrovik::uiLayer()) layer->setLoadingProgress(Localization::getTranslation(LOADING_TEXT), p);
}

void setFrameRate(int fps) {
    if (auto* app = plat::Application::current()) app->setFrameRate(fps);
}
} // namespace

GameController::GameController() {
    TorvexBrovik::drawCommonBg(*this, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight());
    if (auto* layer = TorvexBrovik::uiLayer()) {
        layer->showLoading(true, true, false);
        setLoadingProgress(0);
    }
    addEventListener(plat::Event::ADDED_TO_STAGE, [this](plat::Event&) { start(); });
    addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event&) { teardown(); });
}

GameController::~GameController() {
    removeEventListeners(plat::Event::ADDED_TO_STAGE);
    removeEventListeners(plat::Event::REMOVED_FROM_STAGE);
    teardown();
}

plat::HudSpritePtr GameController::createHudRoot() { return std::make_shared<GameHud>(); }

void GameController::start() {
    if (_started) return;
    _started = true;
    // The start picture belongs to the menus; the run's 3D view is the background now.
    if (auto* root = TorvexBrovik::instance()) root->showBackground(false);
    _frame = plat::StageFrame::current();
    if (_frame) _frame->setBackgroundColor(0x000000);

    _hudLayer = std::make_shared<plat::HudLayer>(TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight(),
                                                 [] { return createHudRoot(); });
    _hud = dynamic_cast<IGameHud*>(_hudLayer->root().get());
    if (!_hud) {
        // A root that is no HUD cannot drive a run: keep the panel empty rather than crash.
        _hudLayer.reset();
        return;
    }
    if (_frame) _frame->setHudLayer(_hudLayer);

    // Bus order during a run: saved progress, this panel, then the run's awards.
    BrovikEventDispatcher::addListener(this);
    _gameHud = _hud;
    RunServices services;
    services.scheduler = GameServices::scheduler();
    services.urls = GameServices::urls();
    services.stage = _frame;
    services.setLoadingProgress = setLoadingProgress;
    services.hideLoading = [] {
        if (auto* layer = TorvexBrovik::uiLayer()) layer->showLoading(false);
    };
    services.setFrameRate = setFrameRate;
    _session = std::make_unique<RunSession>(_hud, services);
    _session->afterGame = [this] { watchFrameCost(); };
    // Headless runs go at a virtual pace and must look the same each time.
    if (auto* app = plat::Application::current(); app && !app->headless()) {
        _shadowFallback = std::make_unique<ShadowFallback>(1000.0 / Game::RUN_FRAME_RATE, 48, _sessionShadows);
        applyShadows(_sessionShadows);
    }
    Updater::getInstance().addListener(this);
}

void GameController::teardown() {
    if (!_started) return;
    _started = false;
    Updater::getInstance().removeListener(this);
    BrovikEventDispatcher::removeListener(this);
    if (_session) _session->kill();
    _gameHud = nullptr;
    if (_frame && _frame->hudLayer() == _hudLayer) _frame->setHudLayer(nullptr);
    if (_hudLayer) _hudLayer->dispose();
    _hudLayer.reset();
    // The HUD's pictures live for one run.
    TextureManager::dispose();
    _hud = nullptr;
    _session.reset();
    _shadowFallback.reset();
    _frame = nullptr;
    // Leaving while the course loads: the next screen must not stay covered.
    if (auto* layer = TorvexBrovik::uiLayer()) layer->showLoading(false);
    setFrameRate(30);
}

Game* GameController::game() const { return _session ? &_session->game() : nullptr; }

void GameController::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    if (_session) _session->onLevelObjectEvent(object, type);
}

void GameController::onLevelComplete(const LevelResult& result) {
    if (_session) _session->onLevelComplete(result);
}

void GameController::update(double dt, int tick) {
    if (!_gameHud || !_session) return;
    _session->update(dt, tick);
}

void GameController::watchFrameCost() {
    auto* app = plat::Application::current();
    // The frames while the course loads or the countdown runs are not the run's own.
    Game* run = game();
    if (!_shadowFallback || !app || !run || !run->hasStarted() || !run->view()) return;
    // A frame the stage kept from before drew nothing: its time says nothing of the shadows.
    if (_frame) {
        const long drawn = _frame->framesDrawn();
        const bool lastDrawn = drawn != _framesDrawnSeen;
        _framesDrawnSeen = drawn;
        if (!lastDrawn) return;
    }
    if (!_shadowFallback->addFrame(app->lastFrameWorkMs())) return;
    _sessionShadows = _shadowFallback->level();
    applyShadows(_sessionShadows);
    const bool off = _sessionShadows == ShadowFallback::Level::Off;
    Debug::print("GameController - run frames take " + std::to_string(_shadowFallback->judgedMs()) +
                     " ms, too long for the shadows: they are " + (off ? "off" : "hard") + " now",
                 "FF9933");
}

void GameController::applyShadows(ShadowFallback::Level level) {
    Game* run = game();
    if (!run || !run->view()) return;
    run->view()->setShadows(level != ShadowFallback::Level::Off);
    run->view()->setSoftShadows(level == ShadowFallback::Level::Soft);
    if (_frame) _frame->redrawNext();
}
