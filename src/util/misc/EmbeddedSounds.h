#pragma once
#include <map>
#include <string>

#include "platform/audio/Sound.h"

// The short sounds shipped with the game ("sfxExplosion", "sfxBlip1"...), by class name, from
// "assets/sfx/<name>.wav". Each is decoded on first use and then shared by every play; one
// that cannot be opened is traced once and plays nothing.
class EmbeddedSounds {
public:
    static constexpr const char* FOLDER = "assets/sfx/";

    // Null when the sound cannot be opened.
    static plat::SoundPtr get(const std::string& className);
    static void resetForTests();

private:
    static std::map<std::string, plat::SoundPtr>& cache();
};
