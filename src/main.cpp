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
#include "platform/storage/FolderLock.h"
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
    // One game per data folder: each keeps the saved progress in memory and writes it whole,
    // so a second game on the same folder would silently undo the first one's saves.
    const std::string dataDir = options->resolvedDataDir();
    plat::FolderLock dataLock;
    switch (dataLock.take(dataDir, "torvex.lock", &error)) {
    case plat::FolderLock::Outcome::Taken: break;
    case plat::FolderLock::Outcome::Busy:
        std::fprintf(stderr,
                     "torvex: another game is already running on the data folder %s; quit it first, or give this one "
                     "another folder with --data-dir\n",
                     dataDir.c_str());
        return 1;
    case plat::FolderLock::Outcome::Failed:
        // Saving there will likely fail too; the game still runs, as it did before.
        std::fprintf(stderr, "torvex: %s; running without the data folder's lock\n", error.c_str());
        break;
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
