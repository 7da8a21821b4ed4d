#pragma once

#include "Sound.h"

#include <vector>

// The game's six short effects, synthesised from oscillators, noise, filters
// and envelopes with fixed seeds. The names are the file base names.
class SfxLibrary {
public:
    // Motor loop; the engine generator replays it at 1x to 2x speed, so it is
    // a whole number of firing periods long and repeats without a seam.
    static Sound engineLow();
    // Gravel scratching under spinning wheels; seamless loop.
    static Sound dustScratch();
    // Soft thud of wheels landing.
    static Sound dustPoff();
    static Sound explosion();
    // Countdown blip for each remaining second.
    static Sound blipReady();
    // Higher, longer blip when the countdown ends.
    static Sound blipGo();

    static std::vector<Sound> all();
};
