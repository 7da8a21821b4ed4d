// Writes the game's short effects as WAV files into the given folder.
#include "SfxLibrary.h"
#include "WavFile.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen <output folder>\n");
        return 2;
    }
    try {
        std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        for (const Sound& s : SfxLibrary::all())
            WavFile::write((dir / (s.name + ".wav")).string(), s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
