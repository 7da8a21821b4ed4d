// Renders one song file to a seamlessly looping MP3.
// usage: musicgen <song file> <output.mp3> [soundfont]
#include "Mastering.h"
#include "Mp3Writer.h"
#include "Renderer.h"
#include "Sequencer.h"
#include "Song.h"

#include <cstdio>
#include <cstring>
#include <exception>

// Runs load, arrange, render, master and write in that order. Exit status 2 means wrong arguments,
// 1 a failure in one of the stages, 0 success or a request for help.
int main(int argc, char** argv)
{
    static const char* const USAGE = "usage: musicgen <song file> <output.mp3> [soundfont]\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc < 3 || argc > 4) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const char* soundFont = argc == 4 ? argv[3] : "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    try {
        Song song = Song::load(argv[1]);
        std::vector<Note> notes = Sequencer::arrange(song);
        StereoBuffer audio = Renderer::renderLoop(song, notes, soundFont);
        Mastering::apply(audio);
        // The output path is first used here, so a song that fails to parse, arrange or render
        // leaves an existing file alone.
        Mp3Writer::write(argv[2], audio);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
