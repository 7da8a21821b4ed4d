/*
 * Walks the song's section order and lays each section's lines end to end on one step axis, so
 * every pass of a repeated section is arranged afresh. The helpers first turn a line's tokens into
 * a per-step form: a grid string, one chord a step, or a list of melody notes. The arranger then
 * reads that form step by step and sends every hit through one lambda, which applies swing, gate,
 * clamping and velocity variation. That variation comes from a single generator shared by the
 * whole song, so the order in which notes are added matters. Sorting comes last.
 */
#include "Sequencer.h"

#include "Chord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr int DRUM_CHANNEL = 9;

// Has to stay noreturn: the bass switch in arrange calls it from its default case, where key2 has
// no value yet.
[[noreturn]] void fail(const Song& song, const SongLine& line, const std::string& what)
{
    throw SongError(song.source + ":" + std::to_string(line.line) + ": " + what);
}

// Small fixed-seed generator for the velocity variation.
struct Jitter {
    // The whole generator state; each call to next advances it by one.
    uint32_t state;
    // Gives a value from -spread to +spread: spread 5 takes a remainder of 0 to 10 and subtracts
    // 5. The high half of the state is used because the low bits of a power-of-two congruential
    // generator repeat after a short period.
    int next(int spread)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(2 * spread + 1)) - spread;
    }
};

// Grid text without bar marks; a token "pattern*n" stands for the pattern n times.
std::string gridOf(const Song& song, const SongLine& line)
{
    // Bar marks are dropped only while copying, so they may stand alone or inside a repeated
    // pattern: "x...|*4" gives 16 steps. The result is never empty, which the callers rely on when
    // they index it modulo its size.
    std::string g;
    for (const std::string& t : line.tokens) {
        std::string pattern = t;
        long times = 1;
        if (auto star = t.rfind('*'); star != std::string::npos) {
            pattern = t.substr(0, star);
            std::string count = t.substr(star + 1);
            char* end = nullptr;
            times = std::strtol(count.c_str(), &end, 10);
            // The empty count needs its own test: strtol reads nothing from "" and leaves end on
            // the terminator, which looks like a complete parse.
            if (pattern.empty() || count.empty() || *end != '\0' || times < 1 || times > 1024)
                fail(song, line, "bad repeat \"" + t + "\"");
        }
        for (long i = 0; i < times; ++i)
            for (char c : pattern)
                if (c != '|')
                    g.push_back(c);
    }
    if (g.empty())
        fail(song, line, "empty grid");
    return g;
}

// Chord for each step of a section.
std::vector<Chord> chordsOf(const Song& song, const Section& section, const SongLine& line)
{
    // Starts with one open bar, and each "|" opens another, so a mark at the very start or end
    // leaves an empty bar and is refused below.
    std::vector<std::vector<std::string>> bars(1);
    for (const std::string& t : line.tokens) {
        if (t == "|")
            bars.emplace_back();
        else
            bars.back().push_back(t);
    }
    for (const auto& bar : bars)
        if (bar.empty())
            fail(song, line, "a bar without a chord");
    const int spb = song.stepsPerBar();
    std::vector<Chord> steps(static_cast<size_t>(section.bars) * spb);
    for (int b = 0; b < section.bars; ++b) {
        // Too few bars start over: "C | Am" over 8 bars alternates four times.
        const auto& bar = bars[b % bars.size()];
        if (spb % static_cast<int>(bar.size()) != 0)
            fail(song, line, "a bar of " + std::to_string(bar.size()) + " chords does not split evenly");
        // Chords share a bar equally: "F G" in a bar of 16 steps gives F steps 0 to 7 and G steps
        // 8 to 15, while three chords would not divide 16 and fail above.
        int each = spb / static_cast<int>(bar.size());
        for (size_t c = 0; c < bar.size(); ++c) {
            Chord chord;
            try {
                chord = Chord::parse(bar[c]);
            } catch (const std::invalid_argument& e) {
                // Rethrown as a SongError so that the message carries the file and line, which the
                // chord parser is not given.
                fail(song, line, e.what());
            }
            for (int s = 0; s < each; ++s)
                steps[b * spb + c * each + s] = chord;
        }
    }
    return steps;
}

// With a normal velocity of 96, 'X' gives 120 and 'o' gives 64; digits and letters such as 'R'
// keep 96. An accent added afterwards may pass 127, which add clamps.
int velocityOf(char c, int normal)
{
    switch (c) {
    case 'X':
        return std::min(127, normal + 24);
    case 'o':
        return normal * 2 / 3;
    default:
        return normal;
    }
}

// Length of a grid hit: itself plus every '-' that follows it inside the section.
int heldSteps(const std::string& grid, long step, long sectionSteps)
{
    // The index wraps with the repeating grid, so a '-' that opens the grid prolongs a hit at the
    // end of the previous repeat. The section's end stops the count, so no hit is held into the
    // next section.
    int n = 1;
    while (step + n < sectionSteps && grid[(step + n) % grid.size()] == '-')
        ++n;
    return n;
}

// Searches upward from six below the center, so the result lies between center - 6 and center + 5.
// Pitch class 0 around 40 starts at 34 and stops at 36. The pitch class must be 0 to 11, or the
// loop finds no match; the double remainder keeps negative keys in that range too.
int nearestKey(int pitchClass, int center)
{
    int key = center - 6;
    while ((key % 12 + 12) % 12 != pitchClass)
        ++key;
    return key;
}

struct MelodyNote {
    std::optional<int> key; // none for a rest
    int steps;
};

// Reads the tune once, without fitting it to the section; arrange repeats or cuts it. In "e5:4
// g5:2 a5 r:8" the a5 inherits 2 steps, so the tokens add up to 16, one bar of four beats.
std::vector<MelodyNote> melodyOf(const Song& song, const SongLine& line)
{
    std::vector<MelodyNote> notes;
    int length = 4;
    long steps = 0;
    int bar = 1;
    for (const std::string& token : line.tokens) {
        if (token == "|") {
            // A bar mark must fall on a bar line: catches a miscounted bar
            // before it shifts the rest of the tune.
            if (steps % song.stepsPerBar() != 0)
                fail(song, line, "bar " + std::to_string(bar) + " ends " + std::to_string(steps % song.stepsPerBar())
                                     + " steps into a bar");
            ++bar;
            continue;
        }
        // "a5:1*8" is the note eight times.
        std::string t = token;
        long times = 1;
        if (auto star = token.rfind('*'); star != std::string::npos) {
            t = token.substr(0, star);
            std::string count = token.substr(star + 1);
            char* end = nullptr;
            times = std::strtol(count.c_str(), &end, 10);
            if (t.empty() || count.empty() || *end != '\0' || times < 1 || times > 256)
                fail(song, line, "bad repeat \"" + token + "\"");
        }
        std::string pitch = t;
        if (auto colon = t.find(':'); colon != std::string::npos) {
            pitch = t.substr(0, colon);
            std::string len = t.substr(colon + 1);
            char* end = nullptr;
            long v = std::strtol(len.c_str(), &end, 10);
            if (len.empty() || *end != '\0' || v < 1 || v > 256)
                fail(song, line, "bad length in \"" + t + "\"");
            // Stays in force for later tokens, also when it was set on a rest. It is at least 1,
            // which lets the loop in arrange always move forward.
            length = static_cast<int>(v);
        }
        MelodyNote n{std::nullopt, length};
        if (pitch != "r") {
            try {
                n.key = parsePitch(pitch);
            } catch (const std::invalid_argument& e) {
                fail(song, line, e.what());
            }
        }
        for (long i = 0; i < times; ++i)
            notes.push_back(n);
        steps += times * length;
    }
    if (notes.empty())
        fail(song, line, "empty melody");
    return notes;
}

} // namespace

std::vector<Note> Sequencer::arrange(const Song& song)
{
    std::vector<Note> out;
    const int spb = song.stepsPerBar();
    // Seeded from the song alone, so the same song gives the same velocities. One draw is taken
    // per note, so a note added or removed changes the velocity of those arranged after it.
    Jitter jitter{song.seed * 2654435761u + 12345u};
    // Off-beat sixteenths come late by the swing amount.
    const long unit = song.swingUnit == 8 ? 2 : 1;
    // With eighths the unit is 2 steps, so only steps 2, 6, 10... are late: swing 0.1 puts step 2
    // at 2.2 and leaves step 3 at 3. With sixteenths every odd step moves.
    auto when = [&](long step) {
        bool offBeat = (step % (2 * unit)) == unit;
        return static_cast<double>(step) + (offBeat ? song.swing * unit : 0.0);
    };
    // Swing moves the start and leaves the length at steps * gate. Clamping happens here because
    // transposition, bass intervals, accents and jitter can each leave the MIDI range.
    auto add = [&](long start, double steps, int channel, int key, int velocity, double gate) {
        double on = when(start);
        double off = when(start) + steps * gate;
        key = std::clamp(key, 0, 127);
        velocity = std::clamp(velocity + jitter.next(5), 1, 127);
        out.push_back(Note{on, off - on, channel, key, velocity});
    };

    long base = 0;
    for (const std::string& name : song.order) {
        const Section& section = song.sections.at(name);
        const long steps = static_cast<long>(section.bars) * spb;
        std::vector<Chord> chords;
        if (auto c = section.lines.find("chords"); c != section.lines.end())
            chords = chordsOf(song, section, c->second);

        // The map yields keys in sorted order, not file order, so reordering lines in the song
        // does not disturb the jitter sequence. A lone "rest" silences a key, which is how a
        // section made with "from" drops a copied part.
        for (const auto& [key, line] : section.lines) {
            if (key == "chords" || (line.tokens.size() == 1 && line.tokens[0] == "rest"))
                continue;
            // Drum names are tested first; Song::parse refuses a part with such a name, so a key
            // cannot mean both.
            if (int drum = drumKey(key); drum >= 0) {
                std::string grid = gridOf(song, line);
                for (long s = 0; s < steps; ++s) {
                    char c = grid[s % grid.size()];
                    if (c == '.' || c == '-')
                        continue;
                    if (c != 'x' && c != 'X' && c != 'o')
                        fail(song, line, std::string("drum grids use x X o . (found '") + c + "')");
                    int accent = (s % 4 == 0) ? 6 : 0;
                    // Drum hits last one step whatever follows them, since '-' is skipped like '.'
                    // here. A beat with 'X' reaches 120 + 6 before jitter.
                    add(base + s, 1, DRUM_CHANNEL, drum, velocityOf(c, 96) + accent, 1.0);
                }
                continue;
            }
            // Dereferenced unchecked: Song::parse accepts a section key only if it is "chords", a
            // drum voice or a declared part.
            const Part& part = *song.findPart(key);
            if (part.role == PartRole::Melody) {
                std::vector<MelodyNote> notes = melodyOf(song, line);
                long s = 0;
                // Starts the tune over until the section is full: 16 steps of melody sound four
                // times in 64. The last note is cut at the section's end, and s then runs to or
                // past steps, which ends the loop.
                for (size_t i = 0; s < steps; i = (i + 1) % notes.size()) {
                    const MelodyNote& n = notes[i];
                    long len = std::min<long>(n.steps, steps - s);
                    if (n.key) {
                        int accent = (s % spb == 0) ? 8 : (s % 4 == 0 ? 4 : 0);
                        add(base + s, static_cast<double>(len), part.channel, *n.key + part.transpose,
                            part.velocity + accent, part.gate);
                    }
                    s += n.steps;
                }
                continue;
            }
            // Checked only here, so a section of drums and melodies needs no chords line.
            if (chords.empty())
                fail(song, line, "\"" + key + "\" needs a chords line in section \"" + name + "\"");
            std::string grid = gridOf(song, line);
            for (long s = 0; s < steps; ++s) {
                char c = grid[s % grid.size()];
                if (c == '.' || c == '-')
                    continue;
                const Chord& chord = chords[s];
                double len = heldSteps(grid, s, steps);
                int accent = (s % 4 == 0) ? 6 : 0;
                if (part.role == PartRole::Bass) {
                    // Digits count from the chord's root, while R, 1 and the drum-style hits use
                    // its bass note, which can differ. 3, 5 and 7 follow the chord; 2, 4 and 6 are
                    // fixed intervals. With root 36, '4' gives 41, '6' gives 45 and '8' gives 48.
                    int root = nearestKey(chord.root, part.center);
                    int key2;
                    switch (c) {
                    case 'R': case '1': case 'x': case 'X': case 'o': key2 = nearestKey(chord.bass, part.center); break;
                    case '2': key2 = root + 2; break;
                    case '3': key2 = root + chord.third(); break;
                    case '4': key2 = root + 5; break;
                    case '5': key2 = root + chord.fifth(); break;
                    case '6': key2 = root + 9; break;
                    case '7': key2 = root + chord.seventh(); break;
                    case '8': key2 = root + 12; break;
                    case 'l': key2 = root + chord.fifth() - 12; break; // fifth below
                    default:
                        fail(song, line, std::string("bass grids use R 1-8 l x X o - . (found '") + c + "')");
                    }
                    add(base + s, len, part.channel, key2, velocityOf(c, part.velocity) + accent, part.gate);
                } else {
                    std::vector<int> v = chord.voicing(part.center);
                    if (c == 'x' || c == 'X' || c == 'o') {
                        for (int k : v)
                            add(base + s, len, part.channel, k, velocityOf(c, part.velocity) + accent, part.gate);
                    } else if (c >= '1' && c <= '9') {
                        int idx = c - '1';
                        // Digits beyond the voicing's size wrap around an octave higher: with
                        // three keys, '4' is the first key plus 12 and '7' the first plus 24.
                        int k = v[idx % v.size()] + 12 * static_cast<int>(idx / v.size());
                        add(base + s, len, part.channel, k, part.velocity + accent, part.gate);
                    } else {
                        fail(song, line, std::string("comp grids use x X o 1-9 - . (found '") + c + "')");
                    }
                }
            }
        }
        base += steps;
    }
    // Channel and key break ties, as notes arranged at the same start would otherwise come out in
    // whatever order std::sort leaves them.
    std::sort(out.begin(), out.end(), [](const Note& a, const Note& b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.channel != b.channel)
            return a.channel < b.channel;
        return a.key < b.key;
    });
    return out;
}
