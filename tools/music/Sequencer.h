#pragma once

#include "Song.h"

#include <vector>

// One note of the arrangement, timed in steps (sixteenths) from the loop start.
struct Note {
    double start = 0;
    double length = 0;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

// Turns a song's sections into notes. Throws SongError naming the line
// of anything it cannot read.
class Sequencer {
public:
    static std::vector<Note> arrange(const Song& song);
};
