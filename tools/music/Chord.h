#pragma once

#include <string>
#include <vector>

// A chord symbol such as "C", "F#m7", "Bbmaj7", "Gsus4", "D/F#".
struct Chord {
    int root = 0;               // pitch class, C = 0
    int bass = 0;               // pitch class of the bass note (root unless a slash chord)
    std::vector<int> intervals; // semitones above the root, starting with 0

    // Throws std::invalid_argument naming the symbol when it cannot be read.
    static Chord parse(const std::string& symbol);

    // Interval of the chord's third and fifth (or the nearest tones it has),
    // and its seventh (a minor seventh when the chord has none).
    int third() const;
    int fifth() const;
    int seventh() const;

    // Chord tones placed closely round `center` (a MIDI key), lowest first.
    std::vector<int> voicing(int center) const;
};

// "c5", "f#4", "Bb3" to a MIDI key (C4 = 60). Throws std::invalid_argument.
int parsePitch(const std::string& text);
// "C", "F#", "Bb" to a pitch class; the number of characters read goes to `used`.
int parsePitchClass(const std::string& text, size_t& used);
