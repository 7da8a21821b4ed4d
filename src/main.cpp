#include <cstdio>
#include <memory>
#include <string>

#include "Persistent.h"
#include "TorvexBrovik.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Application.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"
#include "ui/GameController.h"
#include "ui/PanelCar.h"
#include "util/communication/GameServiceHost.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = plat::Options::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "torvex: %s\n%s", error.c_str(), plat::Options::usage("torvex").c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(plat::Options::usage("torvex").c_str(), stdout);
        return 0;
    }
    plat::Application app(*options);
    if (!app.init(&error)) {
        std::fprintf(stderr, "torvex: %s\n", error.c_str());
        return 1;
    }
    const std::string assetsDir = options->resolvedAssetsDir();
    plat::DeviceFonts::setAssetsDir(assetsDir);
    plat::StageFrame frame(app.width(), app.height());
    if (!frame.attach(app, &error)) {
        std::fprintf(stderr, "torvex: %s\n", error.c_str());
        return 1;
    }

    // The services the game's loaders, sound and screens run on, pumped once per frame.
    GameServiceHost services(app, assetsDir);
    const std::shared_ptr<plat::Mixer>& mixer = services.mixer();
    plat::AudioDevice device(mixer);
    if (!device.open(&error)) Debug::print("torvex: no sound output: " + error, "FF3333");
    Vrin::setGlobalVolumeSink([mixer](float v) { mixer->setGlobalVolume(v); });
    // Quitting from the publisher's prompts writes the saved progress too.
    Vrin::setBeforeQuit([] {
        if (Persistent::isOpen()) Persistent::saveConfig();
    });

    // The screens that live outside the menus' own layer.
    TorvexBrovik::setPanelFactory(TorvexBrovik::GAME, [] { return std::make_shared<GameController>(); });
    TorvexBrovik::setPanelFactory(TorvexBrovik::MENU_OPTION_CAR_SELECT, [] { return std::make_shared<PanelCar>(); });

    auto root = std::make_shared<TorvexBrovik>();
    frame.classic()->addChild(root);
    try {
        root->start(app, frame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "torvex: %s\n", e.what());
        return 1;
    }
    const int rc = app.run();
    Vrin::flushStores(); // also when the window was closed

    frame.classic()->removeChildren();
    root.reset();
    Vrin::setGlobalVolumeSink(nullptr);
    Vrin::setBeforeQuit(nullptr);
    device.close();
    GameServices::reset();
    return rc;
}
