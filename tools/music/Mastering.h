#pragma once

#include "Renderer.h"

// Brings every track to about the same loudness: a gain towards a target
// RMS level, then a soft knee below full scale instead of clipping
// (with room for the MP3 coder's overshoot). Both are
// applied sample by sample, so a seamless loop stays seamless.
class Mastering {
public:
    static void apply(StereoBuffer& audio);
};
