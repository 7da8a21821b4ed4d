#include "util/misc/EmbeddedSounds.h"

#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

std::map<std::string, plat::SoundPtr>& EmbeddedSounds::cache() {
    static auto* c = new std::map<std::string, plat::SoundPtr>();
    return *c;
}

plat::SoundPtr EmbeddedSounds::get(const std::string& className) {
    auto& c = cache();
    auto it = c.find(className);
    if (it != c.end()) return it->second;
    std::string error;
    plat::SoundPtr sound = GameServices::openSound(FOLDER + className + ".wav", false, &error);
    if (!sound) Debug::print("EmbeddedSounds - Unable to open sound " + className + ": " + error, "FF3333");
    // A failure is remembered too, so a missing file is traced once and not read at every play.
    c[className] = sound;
    return sound;
}

void EmbeddedSounds::resetForTests() { cache().clear(); }
