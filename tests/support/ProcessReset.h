#pragma once
#include "AudioHub.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "TorvexBrovik.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

// Puts the game's process-wide state back as it is at launch, so one process can start the
// whole game again (a test after another, a benchmark's runs).
inline void resetProcessState() {
    Updater::resetForTests();
    BrovikEventDispatcher::resetForTests();
    TorvexBrovik::resetForTests();
    LevelData::resetForTests();
    AssetsZipDispenser::resetForTests();
    AudioHub::resetForTests();
    Localization::resetForTests();
    Key::resetForTests();
    Vrin::resetForTests();
    Config::resetForTests();
    GameServices::reset();
    ScreenTime::reset();
}
