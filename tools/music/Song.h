#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A song written in the small text notation of the songs/ folder:
//
//   tempo 128                      beats a minute
//   swing 0.1 [8]                  off-beat sixteenths (or eighths) late by this share
//   time 4                         beats a bar (a beat is four steps)
//   part lead melody program 80 volume 90 pan 64 reverb 40
//   part keys comp program 4 center 62
//   part bass bass program 33 center 40
//   drums kit 0 volume 100 reverb 30
//   section verse 8 [from other]   lines until "end"; "from" copies another section first
//     chords C | Am | F G          one entry a bar, "|" between bars; a bar may split
//     bass  R..R..5.R...8...       grids: one char a step, repeated over the section
//     kick  x...x...x...x...
//     lead  e5:4 g5:2 a5 r:8       melody: pitch:steps, the length carries on; r is a rest
//   end
//   song intro verse chorus*2
//
// A "#" that begins a word starts a comment.
struct SongLine {
    std::vector<std::string> tokens;
    int line = 0; // where it was written, for error messages
};

struct Section {
    std::string name;
    int bars = 0;
    int line = 0;
    std::map<std::string, SongLine> lines; // part, drum voice or "chords" -> content
};

enum class PartRole { Melody, Comp, Bass };

struct Part {
    std::string name;
    PartRole role = PartRole::Melody;
    int channel = 0;
    int program = 0;
    int bank = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int center = 60;       // comp voicing and bass register (MIDI key)
    int transpose = 0;     // melody, in semitones
    double gate = 0.92;    // share of a note's length it sounds
    int velocity = 96;
};

class SongError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Song {
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int STEPS_PER_BEAT = 4;

    std::string source; // file name used in messages
    double tempo = 120;
    double swing = 0;       // share of a swung unit that its off-beat comes late
    int swingUnit = 16;     // swung unit: 16 (sixteenths) or 8 (eighths)
    int beatsPerBar = 4;
    int drumKit = 0;
    int drumVolume = 100;
    int drumReverb = 30;
    unsigned seed = 1;
    std::vector<Part> parts;
    std::map<std::string, Section> sections;
    std::vector<std::string> order;

    // Throws SongError with "source:line: reason".
    static Song parse(const std::string& text, const std::string& source);
    static Song load(const std::string& path);

    int stepsPerBar() const { return beatsPerBar * STEPS_PER_BEAT; }
    long totalSteps() const;
    double framesPerStep() const { return SAMPLE_RATE * 60.0 / (tempo * STEPS_PER_BEAT); }
    // The synthesiser starts notes on 64-frame block boundaries only. A loop
    // that is a whole number of blocks long gets every note of its second
    // pass on the same boundary as in the first, so the two passes match.
    static constexpr long RENDER_BLOCK = 64;

    // Length of one pass of the loop in stereo frames (the nearest whole
    // number of render blocks: the tempo moves by far less than a frame a bar).
    long loopFrames() const;
    const Part* findPart(const std::string& name) const;
};

// GM percussion key of a drum voice name ("kick", "snare", "hat"...), or -1.
int drumKey(const std::string& voice);
