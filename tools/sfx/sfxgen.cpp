// Writes the game's short effects as WAV files into the given folder.
#include "SfxLibrary.h"
#include "WavFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

// Exits with 0 on success or help, 2 for a wrong argument count and 1 when anything below throws.
int main(int argc, char** argv)
{
    static const char* const USAGE = "usage: sfxgen <output folder>\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        // The sound's name alone decides the file name, so two sounds sharing one would overwrite
        // each other. The first failure ends the run, leaving files already written.
        for (const Sound& s : SfxLibrary::all())
            WavFile::write((dir / (s.name + ".wav")).string(), s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
