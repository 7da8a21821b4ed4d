#pragma once

#include "Sequencer.h"
#include "Song.h"

#include <string>
#include <vector>

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

// Plays a song's notes through FluidSynth with a General MIDI SoundFont.
// The loop is played twice and the second pass kept, so the release and
// reverb tails of the end are already sounding under the start: the result
// repeats without a seam. No chorus (its modulation is the one effect that
// depends on when a voice started) and no dither, so the bytes never change.
class Renderer {
public:
    // Throws std::runtime_error when the SoundFont cannot be loaded.
    static StereoBuffer renderLoop(const Song& song, const std::vector<Note>& notes, const std::string& soundFont);
};
