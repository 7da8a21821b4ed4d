/*
 * Parses the song notation line by line into a Song and rejects whatever it cannot place, with
 * file and line in the message. The parser has two states, top level and inside a section, and
 * everything must be defined before it is used: parts before the sections that play them, sections
 * before the "song" line. Section content is kept as raw tokens with a line number, so grids,
 * chords and pitches are not checked here but when the notes are arranged. The length functions
 * work on the finished section order.
 */
#include "Song.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// Each name here is also reserved: a song that declares a part with it is refused as taken. Two
// names may share a key, as "clap" and "snap" do.
const std::map<std::string, int>& drumVoices()
{
    static const std::map<std::string, int> voices = {
        {"kick", 36},    {"kick2", 35},   {"snare", 38},   {"snare2", 40},  {"rim", 37},      {"clap", 39},
        {"hat", 42},     {"phat", 44},    {"ohat", 46},    {"crash", 49},   {"crash2", 57},   {"ride", 51},
        {"bell", 53},    {"splash", 55},  {"tamb", 54},    {"cowbell", 56}, {"tom1", 50},     {"tom2", 48},
        {"tom3", 45},    {"tom4", 43},    {"tom5", 41},    {"bongo", 60},   {"bongolo", 61},  {"conga", 62},
        {"congahi", 63}, {"congalo", 64}, {"timbale", 65}, {"agogo", 67},   {"cabasa", 69},   {"shaker", 70},
        {"clave", 75},   {"woodblock", 76}, {"triangle", 81}, {"snap", 39},
    };
    return voices;
}

// Carriage returns count as whitespace, so lines ending in CR LF read the same although the file
// is opened in binary mode.
std::vector<std::string> split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

[[noreturn]] void fail(const std::string& source, int line, const std::string& what)
{
    throw SongError(source + ":" + std::to_string(line) + ": " + what);
}

// The whole word must be consumed, so "12x" fails, and both bounds are themselves allowed. The
// empty word is tested apart because strtod leaves end on its terminator, as after a full parse;
// "verse*" in a song line gets here that way.
double number(const std::string& source, int line, const std::string& word, double lo, double hi)
{
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0')
        fail(source, line, "\"" + word + "\" is not a number");
    if (v < lo || v > hi)
        fail(source, line, word + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Goes through the floating-point reader, so "8.0" is accepted as 8 while "8.5" is refused.
int integer(const std::string& source, int line, const std::string& word, int lo, int hi)
{
    double v = number(source, line, word, lo, hi);
    if (v != std::floor(v))
        fail(source, line, "\"" + word + "\" is not a whole number");
    return static_cast<int>(v);
}

} // namespace

// No entry in the table is negative, so callers test for >= 0.
int drumKey(const std::string& voice)
{
    auto it = drumVoices().find(voice);
    return it == drumVoices().end() ? -1 : it->second;
}

// The pointer leads into the parts vector and is invalid once another part is added. Null means no
// such part.
const Part* Song::findPart(const std::string& name) const
{
    for (const Part& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Counts a section once for each time it is played, just as Sequencer::arrange advances its base,
// so the loop length and the note times agree. Every name in order must exist, or at() throws.
long Song::totalSteps() const
{
    long steps = 0;
    for (const std::string& name : order)
        steps += static_cast<long>(sections.at(name).bars) * stepsPerBar();
    return steps;
}

long Song::loopFrames() const
{
    // At tempo 128, eight bars of four beats are 128 steps of 5167.96875 frames, 661500 in all.
    // That is 10335.94 blocks, rounded to 10336, or 661504 frames.
    long blocks = std::lround(static_cast<double>(totalSteps()) * framesPerStep() / RENDER_BLOCK);
    // At least one block, so a very short or empty song does not get a loop of length zero.
    return std::max(1L, blocks) * RENDER_BLOCK;
}

Song Song::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SongError("cannot open " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the source name that starts every error message.
    return parse(text.str(), path);
}

Song Song::parse(const std::string& text, const std::string& source)
{
    Song song;
    song.source = source;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Null at top level, otherwise the section being filled. It points into a std::map, whose
    // elements stay in place when others are added.
    Section* open = nullptr;
    int nextChannel = 0;
    bool haveSong = false;

    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts with a '#' that begins a word ("f#5" is a note).
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(raw[i - 1])))) {
                raw.erase(i);
                break;
            }
        }
        std::vector<std::string> w = split(raw);
        if (w.empty())
            continue;
        const std::string& head = w[0];

        // Tested before the top-level words, so inside a section a line such as "tempo 90" is read
        // as a key and refused unless a part has that name.
        if (open) {
            if (head == "end") {
                open = nullptr;
                continue;
            }
            // Only parts declared so far are found, so part lines must come before the sections
            // that use them.
            bool known = head == "chords" || drumKey(head) >= 0 || song.findPart(head);
            if (!known)
                fail(source, lineNo, "\"" + head + "\" is neither a part, a drum voice nor \"chords\"");
            if (w.size() < 2)
                fail(source, lineNo, "\"" + head + "\" has no content");
            std::vector<std::string> content(w.begin() + 1, w.end());
            auto it = open->lines.find(head);
            // The first line of a key replaces what "from" copied; later ones continue it.
            if (it == open->lines.end() || it->second.line < open->line) {
                open->lines[head] = SongLine{content, lineNo};
            } else {
                // The stored line stays that of the first piece, so an error in a continuation is
                // reported there.
                it->second.tokens.insert(it->second.tokens.end(), content.begin(), content.end());
            }
            continue;
        }

        // The word count is part of the condition, so a known word with the wrong number of values
        // falls through to the "cannot read" error at the end. A repeated setting overrides the
        // earlier one.
        if (head == "tempo" && w.size() == 2) {
            song.tempo = number(source, lineNo, w[1], 30, 300);
        } else if (head == "swing" && (w.size() == 2 || w.size() == 3)) {
            song.swing = number(source, lineNo, w[1], 0, 0.5);
            if (w.size() == 3) {
                song.swingUnit = integer(source, lineNo, w[2], 8, 16);
                // The range check alone would let 9 to 15 through.
                if (song.swingUnit != 8 && song.swingUnit != 16)
                    fail(source, lineNo, "the swung unit is 8 or 16");
            }
        } else if (head == "time" && w.size() == 2) {
            song.beatsPerBar = integer(source, lineNo, w[1], 2, 7);
        } else if (head == "seed" && w.size() == 2) {
            // The lower bound of 0 keeps the conversion to unsigned from wrapping.
            song.seed = static_cast<unsigned>(integer(source, lineNo, w[1], 0, 1 << 30));
        } else if (head == "title") {
            // For the reader only.
        } else if (head == "part") {
            // Three words plus pairs is always an odd count: "part lead melody program 80" has
            // five.
            if (w.size() < 3 || w.size() % 2 == 0)
                fail(source, lineNo, "want: part <name> melody|comp|bass [key value]...");
            Part p;
            p.name = w[1];
            // Parts, drum voices and "chords" share one set of names, because a section line is
            // identified by its first word alone.
            if (drumKey(p.name) >= 0 || p.name == "chords" || song.findPart(p.name))
                fail(source, lineNo, "part name \"" + p.name + "\" is taken");
            if (w[2] == "melody")
                p.role = PartRole::Melody;
            else if (w[2] == "comp")
                p.role = PartRole::Comp;
            else if (w[2] == "bass") {
                p.role = PartRole::Bass;
                // Set before the settings are read, so an explicit "center" still wins.
                p.center = 40;
            } else
                fail(source, lineNo, "unknown part role \"" + w[2] + "\"");
            // The limits for "center" keep the keys nearestKey can return between 6 and 120. A
            // gate of at most 1 keeps a note from sounding past its written length, and one above
            // 0 keeps it audible.
            for (size_t i = 3; i + 1 < w.size(); i += 2) {
                const std::string& k = w[i];
                const std::string& v = w[i + 1];
                if (k == "program")
                    p.program = integer(source, lineNo, v, 0, 127);
                else if (k == "bank")
                    p.bank = integer(source, lineNo, v, 0, 128);
                else if (k == "volume")
                    p.volume = integer(source, lineNo, v, 0, 127);
                else if (k == "pan")
                    p.pan = integer(source, lineNo, v, 0, 127);
                else if (k == "reverb")
                    p.reverb = integer(source, lineNo, v, 0, 127);
                else if (k == "center")
                    p.center = integer(source, lineNo, v, 12, 115);
                else if (k == "transpose")
                    p.transpose = integer(source, lineNo, v, -36, 36);
                else if (k == "gate")
                    p.gate = number(source, lineNo, v, 0.05, 1.0);
                else if (k == "velocity")
                    p.velocity = integer(source, lineNo, v, 1, 127);
                else
                    fail(source, lineNo, "unknown part setting \"" + k + "\"");
            }
            // Channels count from 0, so the first nine parts get 0 to 8, the tenth gets 10 and the
            // fifteenth 15.
            if (nextChannel == 9)
                ++nextChannel; // the percussion channel
            if (nextChannel > 15)
                fail(source, lineNo, "too many parts (15 at most)");
            p.channel = nextChannel++;
            song.parts.push_back(p);
        } else if (head == "drums") {
            // The head word plus pairs is odd; "drums" alone passes and changes nothing.
            if (w.size() % 2 == 0)
                fail(source, lineNo, "want: drums [kit|volume|reverb value]...");
            for (size_t i = 1; i + 1 < w.size(); i += 2) {
                if (w[i] == "kit")
                    song.drumKit = integer(source, lineNo, w[i + 1], 0, 127);
                else if (w[i] == "volume")
                    song.drumVolume = integer(source, lineNo, w[i + 1], 0, 127);
                else if (w[i] == "reverb")
                    song.drumReverb = integer(source, lineNo, w[i + 1], 0, 127);
                else
                    fail(source, lineNo, "unknown drums setting \"" + w[i] + "\"");
            }
        } else if (head == "section") {
            if (w.size() != 3 && !(w.size() == 5 && w[3] == "from"))
                fail(source, lineNo, "want: section <name> <bars> [from <section>]");
            if (song.sections.count(w[1]))
                fail(source, lineNo, "section \"" + w[1] + "\" is defined twice");
            Section s;
            s.name = w[1];
            s.bars = integer(source, lineNo, w[2], 1, 256);
            s.line = lineNo;
            if (w.size() == 5) {
                auto base = song.sections.find(w[4]);
                if (base == song.sections.end())
                    fail(source, lineNo, "section \"" + w[4] + "\" is not defined above");
                // Copies the content only; the bar count is the new section's own. The lines keep
                // their old numbers, which the replace-or-continue rule above depends on.
                s.lines = base->second.lines;
            }
            // Takes the address of the element stored in the map, since the local s is gone before
            // the next line is read.
            open = &(song.sections[s.name] = s);
        } else if (head == "song") {
            if (haveSong)
                fail(source, lineNo, "second \"song\" line");
            haveSong = true;
            for (size_t i = 1; i < w.size(); ++i) {
                std::string name = w[i];
                int times = 1;
                // "chorus*2" is entered twice in the order, so later code needs no notion of
                // repeats.
                if (auto star = name.find('*'); star != std::string::npos) {
                    times = integer(source, lineNo, name.substr(star + 1), 1, 64);
                    name = name.substr(0, star);
                }
                // Guarantees that the at() lookups in totalSteps and in the arranger find every
                // name.
                if (!song.sections.count(name))
                    fail(source, lineNo, "section \"" + name + "\" is not defined above");
                for (int t = 0; t < times; ++t)
                    song.order.push_back(name);
            }
        } else {
            fail(source, lineNo, "cannot read \"" + raw + "\"");
        }
    }
    // The input ended inside a section; lineNo is then the last line read.
    if (open)
        fail(source, lineNo, "section \"" + open->name + "\" has no \"end\"");
    if (song.order.empty())
        fail(source, lineNo, "no \"song\" line, or it names no section");
    return song;
}
