/*
 * Checks the song language from chord symbols up to finished notes. Most song tests put a short
 * body after a fixed header, parse it, arrange it and compare the key, start or length of the
 * notes. Times count in sixteenth steps, 16 to a bar. Mistakes in a song's structure are reported
 * by the parser, those inside a part's line only by the arranger; both arrive as SongError with
 * the file name and line.
 */
#include "Chord.h"
#include "Sequencer.h"
#include "Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const char* HEADER = "tempo 120\n"
                     "part lead melody program 80\n"
                     "part keys comp program 4 center 60\n"
                     "part bass bass program 33\n";

Song parse(const std::string& body)
{
    return Song::parse(std::string(HEADER) + body, "t.song");
}

// Keeps the order of the arranged notes, and the tests pick notes by position from it.
std::vector<Note> notesOn(const std::vector<Note>& all, int channel)
{
    std::vector<Note> out;
    for (const Note& n : all)
        if (n.channel == channel)
            out.push_back(n);
    return out;
}

TEST(ChordTest, ReadsSymbols)
{
    // Root and bass count semitones from C as 0, intervals count them from the root. Cb wraps
    // round from 0 to 11, and D/F# is the one case whose bass (6) differs from its root (2).
    struct Case {
        const char* symbol;
        int root;
        int bass;
        std::vector<int> intervals;
    } cases[] = {
        {"C", 0, 0, {0, 4, 7}},          {"Am", 9, 9, {0, 3, 7}},         {"F#m7", 6, 6, {0, 3, 7, 10}},
        {"Bbmaj7", 10, 10, {0, 4, 7, 11}}, {"D/F#", 2, 6, {0, 4, 7}},      {"E5", 4, 4, {0, 7}},
        {"Gsus4", 7, 7, {0, 5, 7}},       {"Cb", 11, 11, {0, 4, 7}},
    };
    for (const Case& c : cases) {
        Chord chord = Chord::parse(c.symbol);
        EXPECT_EQ(chord.root, c.root) << c.symbol;
        EXPECT_EQ(chord.bass, c.bass) << c.symbol;
        EXPECT_EQ(chord.intervals, c.intervals) << c.symbol;
    }
    // These fail for different reasons: no text, a letter outside A to G, an unknown ending, a
    // slash without a valid bass note, and an ending without a root.
    for (const char* bad : {"", "H", "Cxyz", "C/", "C/Q", "m7"})
        EXPECT_THROW(Chord::parse(bad), std::invalid_argument) << bad;
}

TEST(ChordTest, VoicingStaysNearTheCentreAndKeepsEveryTone)
{
    for (const char* symbol : {"C", "F#m7", "Bbmaj7", "E5", "G9"}) {
        Chord chord = Chord::parse(symbol);
        std::vector<int> v = chord.voicing(62);
        ASSERT_EQ(v.size(), chord.intervals.size()) << symbol;
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << symbol;
        // Six semitones is half an octave. If the middle lay further away, moving the whole chord
        // by an octave would bring it nearer.
        EXPECT_LE(std::abs((v.front() + v.back()) / 2 - 62), 6) << symbol;
        for (int interval : chord.intervals) {
            // The remainder drops the octave: the seventh of Bbmaj7 is (10 + 11) % 12 = 9, so an A
            // at any height counts.
            int pc = (chord.root + interval) % 12;
            EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](int k) { return k % 12 == pc; })) << symbol;
        }
    }
}

TEST(SongTest, ReportsTheLineOfEachMistake)
{
    struct Case {
        const char* body;
        const char* where;
        const char* says;
    } cases[] = {
        {"section a 1\n  lead c5:4\nend\n", "t.song:7:", "no \"song\""},
        {"section a 1\n  piano c5\nend\nsong a\n", "t.song:6:", "\"piano\""},
        {"section a 1\n  lead c5:4\n", "t.song:6:", "no \"end\""},
        {"song nowhere\n", "t.song:5:", "not defined"},
        {"tempo fast\n", "t.song:5:", "not a number"},
        {"tempo 1000\n", "t.song:5:", "outside"},
        {"part lead melody\n", "t.song:5:", "taken"},
        {"part kick melody\n", "t.song:5:", "taken"},
        {"section a 1 from b\nend\n", "t.song:5:", "not defined above"},
        {"section a 1\nend\nsection a 1\nend\n", "t.song:7:", "twice"},
        {"drums kit\n", "t.song:5:", "want"},
        {"what is this\n", "t.song:5:", "cannot read"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.body);
            ADD_FAILURE() << "accepted: " << c.body;
        } catch (const SongError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

TEST(SongTest, ArrangerReportsBadContentWithItsLine)
{
    // In the bar check, d5 has no length written and counts 4 steps like the c5:4 before it, so
    // the two fill 8 of the bar's 16 steps.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"lead c5:0", "bad length"},     {"lead q5", "bad note"},          {"lead c", "bad pitch"},
        {"lead c5*x", "bad repeat"},     {"kick x.?.", "drum grids"},      {"keys x...", "needs a chords line"},
        {"lead c5:4 d5 | e5:16", "bar 1 ends 8 steps"},
        {"chords C | | G", "without a chord"}, {"chords C D E", "does not split"}, {"chords Cq", "unknown chord"},
    };
    for (const Case& c : cases) {
        // Parsing stays outside the try block, so a song rejected here, before arranging, fails
        // the test.
        Song song = parse(std::string("section a 1\n  ") + c.line + "\nend\nsong a\n");
        try {
            Sequencer::arrange(song);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const SongError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("t.song:6:"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
        }
    }
}

TEST(SongTest, SharpIsANoteAndHashAfterSpaceIsAComment)
{
    Song song = parse("section a 1 # four beats\n  lead f#5:16 # held\nend\nsong a\n");
    std::vector<Note> notes = Sequencer::arrange(song);
    ASSERT_EQ(notes.size(), 1u);
    // d5 is key 74, so f5 is 77 and its sharp 78.
    EXPECT_EQ(notes[0].key, 78);
}

TEST(SongTest, LoopLengthFollowsTempoBarsAndRepeats)
{
    Song song = parse("section a 2\n  lead c5\nend\nsection b 1\n  lead d5\nend\nsong a b*2\n");
    // Section a gives two bars and b one bar played twice, so 4 bars of 16 steps.
    EXPECT_EQ(song.totalSteps(), 4 * 16);
    // 4 bars of 4 beats at 120 beats a minute: 8 s, to the nearest render block.
    EXPECT_EQ(song.loopFrames() % Song::RENDER_BLOCK, 0);
    // Rounding to the nearest block misses the exact 352800 frames by at most half a block,
    // whereas rounding down could miss by almost a whole one.
    EXPECT_LE(std::abs(song.loopFrames() - 8 * 44100), Song::RENDER_BLOCK / 2);
}

TEST(SongTest, MelodyRepeatsToFillItsSectionAndStopsAtTheEnd)
{
    // A nine-step figure in a 16-step section: the second e5 is cut short.
    Song song = parse("section a 1\n  lead c5:3 r:2 e5:4\nend\nsong a\n");
    std::vector<Note> lead = notesOn(Sequencer::arrange(song), 0);
    ASSERT_EQ(lead.size(), 4u); // c5 e5 c5 e5 at 0, 5, 9, 14
    EXPECT_DOUBLE_EQ(lead[2].start, 9.0);
    EXPECT_DOUBLE_EQ(lead[3].start, 14.0);
    // Uncut, the last e5 would run from 14 to 18, past the end of the song.
    EXPECT_LE(lead[3].start + lead[3].length, 16.0);
}

TEST(SongTest, FromCopiesASectionAndLinesReplaceOrContinue)
{
    Song song = parse("section a 1\n  lead c5:16\n  kick x...\nend\n"
                      "section b 2 from a\n  lead d5:16\n  lead e5:16\nend\nsong b\n");
    std::vector<Note> notes = Sequencer::arrange(song);
    std::vector<Note> lead = notesOn(notes, 0);
    // The two notes of 16 steps fill both bars exactly, so a c5 left over from the copy would show
    // as a third note.
    ASSERT_EQ(lead.size(), 2u);
    EXPECT_EQ(lead[0].key, 74); // d5 replaced the copied c5
    EXPECT_EQ(lead[1].key, 76); // the second line went on after it
    EXPECT_EQ(notesOn(notes, 9).size(), 8u); // kick copied, four a bar
}

TEST(SongTest, GridsHoldChordsAndBassFollowsTheChord)
{
    Song song = parse("section a 1\n  chords C | G\n  keys x---....x-------\n  bass R...5...8...3...\nend\nsong a\n");
    // One bar only: the G is never reached.
    std::vector<Note> notes = Sequencer::arrange(song);
    std::vector<Note> keys = notesOn(notes, 1);
    // A C chord held four steps, then one held eight.
    ASSERT_EQ(keys.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(keys[i].start, i < 3 ? 0.0 : 8.0);
        // A held note sounds for 0.92 of its steps: 4 steps give 3.68 and 8 give 7.36.
        EXPECT_NEAR(keys[i].length, (i < 3 ? 4 : 8) * 0.92, 1e-9);
    }
    std::vector<Note> bass = notesOn(notes, 2);
    ASSERT_EQ(bass.size(), 4u);
    // The other bass notes are measured from this one, so its octave is left open: 5 is 7
    // semitones up, 8 is 12, and 3 is 4 because C is major.
    int root = bass[0].key;
    EXPECT_EQ(root % 12, 0);
    EXPECT_EQ(bass[1].key - root, 7);
    EXPECT_EQ(bass[2].key - root, 12);
    EXPECT_EQ(bass[3].key - root, 4);
}

TEST(SongTest, SwingDelaysOnlyOffBeats)
{
    // By default the delay falls on every second sixteenth, so steps 1 and 3 move by 0.25. With 8
    // it falls on the second eighth and is a share of an eighth, or 0.25 * 2 = 0.5 step, so step 2
    // moves to 2.5 and step 3 stays.
    struct Case {
        const char* swing;
        std::vector<double> starts;
    } cases[] = {
        {"swing 0.25\n", {0, 1.25, 2, 3.25}},
        {"swing 0.25 8\n", {0, 1, 2.5, 3}},
    };
    for (const Case& c : cases) {
        Song song = parse(std::string(c.swing) + "section a 1\n  kick xxxx............\nend\nsong a\n");
        std::vector<Note> kick = notesOn(Sequencer::arrange(song), 9);
        ASSERT_EQ(kick.size(), 4u) << c.swing;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(kick[i].start, c.starts[i]) << c.swing << " hit " << i;
    }
}

} // namespace
