// Checks the generated files in the asset folder: the ones the game loads.
#include "Mp3Decode.h"
#include "SeamCheck.h"
#include "Song.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Without the variable the folder is taken relative to the working directory, so the result then
// depends on where the test is started.
fs::path assetDir()
{
    const char* dir = std::getenv("TORVEX_ASSET_DIR");
    return dir ? fs::path(dir) : fs::path("assets");
}

fs::path sourceDir()
{
    const char* dir = std::getenv("TORVEX_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

// An empty folder of that name inside the test's own folder.
fs::path freshDir(const TempDir& temp, const std::string& name)
{
    fs::path d = fs::path(temp.path()) / name;
    fs::create_directories(d);
    return d;
}

// The value of std::system is only meaningful here as zero or non-zero: on POSIX it is a wait
// status, not the plain exit code.
int run(const std::string& command)
{
    return std::system(command.c_str());
}

TEST(MusicFilesTest, EachTrackDecodesToItsWholeLoopAndJoinsCleanly)
{
    std::set<std::string> seen;
    for (int n = 0; n <= 8; ++n) {
        std::string name = "s" + std::to_string(n);
        SCOPED_TRACE(name);
        fs::path mp3 = assetDir() / (name + ".mp3");
        ASSERT_TRUE(fs::exists(mp3)) << mp3;
        DecodedMp3 d = decodeMp3(mp3.string());
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, 2);
        // Gapless decoding trims the encoder delay and padding: exactly one pass.
        Song song = Song::load((sourceDir() / "tools/music/songs" / (name + ".song")).string());
        // The expected length comes from the song source, not from a stored number, so a changed
        // song needs its MP3 rebuilt. One frame too many or too few fails.
        EXPECT_EQ(static_cast<long>(d.left.size()), song.loopFrames());
        // At least one minute per channel: 60 * 44100 = 2,646,000 frames.
        EXPECT_GE(d.left.size(), 60u * 44100u);
        EXPECT_LT(seam::jumpRatio(d.left), 4.0);
        EXPECT_LT(seam::jumpRatio(d.right), 4.0);
        // A near-silent track could still have the right length and a smooth join; the level floor
        // rejects it.
        EXPECT_GT(seam::rms(d.left, 0, d.left.size()), 0.05);
        // The set holds whole file contents, so insertion fails only for a byte-identical copy of
        // an earlier track.
        EXPECT_TRUE(seen.insert(TestFiles::read(mp3)).second) << "same as an earlier track";
    }
}

TEST(EffectFilesTest, EverySoundTheHubPlaysIsThere)
{
    for (const char* name : {"sfxEngineLow", "sfxDustScratch", "sfxDustPoff", "sfxExplosion", "sfxBlip1", "sfxBlip2"}) {
        fs::path wav = assetDir() / "sfx" / (std::string(name) + ".wav");
        ASSERT_TRUE(fs::exists(wav)) << wav;
        Sound s = WavFile::read(wav.string());
        EXPECT_GT(s.frames(), 1000u) << name;
    }
}

TEST(GeneratorsTest, SameInputGivesSameBytes)
{
    TempDir temp("sound-assets");
    ASSERT_FALSE(temp.path().empty());
    fs::path a = freshDir(temp, "a"), b = freshDir(temp, "b");
    // Only the folders a and b exist so far. The generator has to create sfx itself, otherwise the
    // directory iterator below throws.
    ASSERT_EQ(run(std::string(SFXGEN) + " " + a.string() + "/sfx"), 0);
    ASSERT_EQ(run(std::string(SFXGEN) + " " + b.string() + "/sfx"), 0);
    for (const auto& e : fs::directory_iterator(a / "sfx"))
        EXPECT_EQ(TestFiles::read(e.path()), TestFiles::read(b / "sfx" / e.path().filename())) << e.path().filename();

    fs::path song = a / "short.song";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the generator opens it. Both runs read this same song and differ only in the
    // output path.
    std::ofstream(song) << "tempo 140\n"
                           "part keys comp program 4 center 62\n"
                           "part bass bass program 33\n"
                           "drums kit 0\n"
                           "section a 2\n"
                           "  chords C | Am F\n"
                           "  keys x-..x-..x-..x-..\n"
                           "  bass R..R..5.R...8...\n"
                           "  kick x...x...x...x...\n"
                           "  hat  ..x...x...x...x.\n"
                           "end\n"
                           "song a\n";
    ASSERT_EQ(run(std::string(MUSICGEN) + " " + song.string() + " " + (a / "m.mp3").string()), 0);
    ASSERT_EQ(run(std::string(MUSICGEN) + " " + song.string() + " " + (b / "m.mp3").string()), 0);
    std::string first = TestFiles::read(a / "m.mp3");
    // The size floor keeps two empty or stunted outputs from passing as equal.
    EXPECT_GT(first.size(), 10000u);
    EXPECT_EQ(first, TestFiles::read(b / "m.mp3"));
}

TEST(GeneratorsTest, BadSongFailsWithItsLineAndLeavesNoFile)
{
    TempDir temp("sound-assets");
    ASSERT_FALSE(temp.path().empty());
    fs::path dir = freshDir(temp, "bad");
    fs::path song = dir / "bad.song";
    // The third line uses a part, nobody, that was never declared, which is why the log must point
    // to bad.song:3:.
    std::ofstream(song) << "tempo 120\nsection a 1\n  nobody c5\nend\nsong a\n";
    fs::path log = dir / "log.txt";
    int rc = run(std::string(MUSICGEN) + " " + song.string() + " " + (dir / "x.mp3").string() + " 2>" + log.string());
    EXPECT_NE(rc, 0);
    EXPECT_NE(TestFiles::read(log).find("bad.song:3:"), std::string::npos) << TestFiles::read(log);
    // A failed run must not leave a partial file that could be mistaken for a finished track.
    EXPECT_FALSE(fs::exists(dir / "x.mp3"));
}

} // namespace
