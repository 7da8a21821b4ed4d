/*
 * Turns note names, pitches and chord symbols into numbers, and lays a chord out as MIDI keys.
 * parsePitchClass is the common base: it reports how many characters it took, and parsePitch reads
 * the rest as an octave while Chord::parse looks it up as a chord quality. The interval lookups
 * and voicing then work from the root and intervals that parse stored.
 */
#include "Chord.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace {

struct Quality {
    const char* suffix;
    std::vector<int> intervals;
};

// Longest suffixes first so "m7" is not read as "m".
const std::vector<Quality>& qualities()
{
    static const std::vector<Quality> q = {
        {"maj9", {0, 4, 7, 11, 14}}, {"maj7", {0, 4, 7, 11}}, {"madd9", {0, 3, 7, 14}}, {"m7b5", {0, 3, 6, 10}},
        {"add9", {0, 4, 7, 14}},     {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},      {"dim7", {0, 3, 6, 9}},
        {"dim", {0, 3, 6}},          {"aug", {0, 4, 8}},      {"m9", {0, 3, 7, 10, 14}}, {"m7", {0, 3, 7, 10}},
        {"m6", {0, 3, 7, 9}},        {"9", {0, 4, 7, 10, 14}}, {"7", {0, 4, 7, 10}},    {"6", {0, 4, 7, 9}},
        {"5", {0, 7}},               {"m", {0, 3, 7}},        {"", {0, 4, 7}},
    };
    return q;
}

} // namespace

int parsePitchClass(const std::string& text, size_t& used)
{
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (text.empty())
        throw std::invalid_argument("missing note name");
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (c < 'a' || c > 'g')
        throw std::invalid_argument("bad note name \"" + text + "\"");
    int pc = base[c - 'a'];
    used = 1;
    // The first letter is always the note, so in "bb" the second b is the flat: 11 - 1 = 10.
    if (text.size() > 1 && text[1] == '#') {
        ++pc;
        used = 2;
    } else if (text.size() > 1 && text[1] == 'b') {
        --pc;
        used = 2;
    }
    // Cb comes to -1 and wraps to 11; B# comes to 12 and wraps to 0.
    return (pc + 12) % 12;
}

int parsePitch(const std::string& text)
{
    size_t used = 0;
    int pc = parsePitchClass(text, used);
    std::string octave = text.substr(used);
    if (octave.empty() || !std::all_of(octave.begin(), octave.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        throw std::invalid_argument("bad pitch \"" + text + "\" (want a note name and an octave, e.g. c#5)");
    // c4 gives (4 + 1) * 12 + 0 = 60. The highest pitch accepted is g9 at 127; g#9 is refused.
    int key = (std::atoi(octave.c_str()) + 1) * 12 + pc;
    if (key < 0 || key > 127)
        throw std::invalid_argument("pitch \"" + text + "\" is out of the MIDI range");
    return key;
}

Chord Chord::parse(const std::string& symbol)
{
    Chord chord;
    std::string body = symbol;
    std::string slash;
    if (auto at = symbol.find('/'); at != std::string::npos) {
        body = symbol.substr(0, at);
        slash = symbol.substr(at + 1);
    }
    size_t used = 0;
    try {
        chord.root = parsePitchClass(body, used);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("bad chord \"" + symbol + "\"");
    }
    std::string suffix = body.substr(used);
    bool found = false;
    for (const Quality& q : qualities()) {
        // The whole remainder must match: "F#m7" leaves "m7", while "F#m7x" finds no entry and is
        // refused.
        if (suffix == q.suffix) {
            chord.intervals = q.intervals;
            found = true;
            break;
        }
    }
    if (!found)
        throw std::invalid_argument("unknown chord quality in \"" + symbol + "\"");
    chord.bass = chord.root;
    // Tests the symbol, not the text after the slash, so that "C/" is refused instead of passing
    // as a plain C.
    if (symbol.find('/') != std::string::npos) {
        size_t n = 0;
        try {
            chord.bass = parsePitchClass(slash, n);
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument("bad bass note in chord \"" + symbol + "\"");
        }
        if (n != slash.size())
            throw std::invalid_argument("bad bass note in chord \"" + symbol + "\"");
    }
    return chord;
}

int Chord::third() const
{
    // The range takes in suspended tones: sus2 answers 2 and sus4 answers 5. A bare fifth has
    // nothing here and falls back to a major third.
    for (int i : intervals)
        if (i >= 2 && i <= 5)
            return i;
    return 4;
}

int Chord::fifth() const
{
    for (int i : intervals)
        if (i >= 6 && i <= 8)
            return i;
    return 7;
}

int Chord::seventh() const
{
    // 9 counts as well, so a sixth chord and dim7 answer 9. An added ninth is stored as 14 and is
    // not mistaken for a seventh.
    for (int i : intervals)
        if (i >= 9 && i <= 11)
            return i;
    return 10;
}

std::vector<int> Chord::voicing(int center) const
{
    // Every inversion of the closed chord; keep the one whose middle sits nearest the centre.
    std::vector<int> pcs;
    // Folds a ninth, 14, to 2; the upward walk below still puts it above the tone before it.
    for (int i : intervals)
        pcs.push_back(i % 12);
    std::vector<int> best;
    int bestDistance = 1 << 30;
    for (size_t inv = 0; inv < pcs.size(); ++inv) {
        for (int base = center - 18; base <= center + 6; ++base) {
            // Adding 120 keeps the left side of % from going negative for keys near 0.
            if ((base - root - pcs[inv] + 120) % 12 != 0)
                continue;
            std::vector<int> v{base};
            for (size_t k = 1; k < pcs.size(); ++k) {
                int pc = (root + pcs[(inv + k) % pcs.size()]) % 12;
                int key = v.back() + 1;
                while ((key % 12 + 12) % 12 != pc)
                    ++key;
                v.push_back(key);
            }
            int mid = (v.front() + v.back()) / 2;
            int d = std::abs(mid - center);
            // For C major round 60 the candidates include 60 64 67 (middle 63) and 55 60 64
            // (middle 59); the second wins at distance 1. On a tie the earlier candidate stays.
            if (d < bestDistance) {
                bestDistance = d;
                best = v;
            }
        }
    }
    return best;
}
