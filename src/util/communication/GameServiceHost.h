#pragma once
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/net/UrlService.h"

// The services the whole game runs on in one application: the URL service with the asset
// folder mounted at "assets/", the mixer and the screen clock's tweens, handed to GameServices
// and pumped once a frame. The program, and the tests and benchmarks that start the whole
// game, build them alike through this. Gone, it takes its services back out of GameServices.
class GameServiceHost {
public:
    GameServiceHost(plat::Application& app, const std::string& assetsDir);
    ~GameServiceHost();
    GameServiceHost(const GameServiceHost&) = delete;
    GameServiceHost& operator=(const GameServiceHost&) = delete;

    plat::UrlService& urls() { return urls_; }
    const std::shared_ptr<plat::Mixer>& mixer() const { return mixer_; }

private:
    plat::UrlService urls_;
    std::shared_ptr<plat::Mixer> mixer_ = std::make_shared<plat::Mixer>();
    plat::Connection pumping_; // last, so it is cut before the services go
};
