/*
 * Ties the game's services to one application's scheduler, clock and frame pump for as long as the
 * host lives.
 */
#include "util/communication/GameServiceHost.h"

#include "util/communication/GameServices.h"
#include "util/gui/ScreenTime.h"

GameServiceHost::GameServiceHost(plat::Application& app, const std::string& assetsDir) : urls_(app.scheduler()) {
    urls_.mount("assets/", assetsDir);
    GameServices::install(app.scheduler(), app.clock(), &urls_, &ScreenTime::tweener(), mixer_);
    pumping_ = app.pump.scoped([this] {
        urls_.pump();
        mixer_->pump();
        ScreenTime::update();
    });
}

GameServiceHost::~GameServiceHost() {
    pumping_ = {};
    // If another host has installed its services since, they stay in place.
    if (GameServices::urls() == &urls_) GameServices::reset();
}
