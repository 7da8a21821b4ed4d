#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The command line shared by the game and its tools.
struct Options {
    bool headless = false;       // no visible window: offscreen video, dummy audio, virtual clock
    long frames = -1;            // quit after this many frames; -1 runs until closed
    std::string inputFile;       // input script played frame by frame
    std::string screenshotFile;  // PNG of the last frame, written at exit
    std::string dataDir;         // where stores go; empty = the user's XDG data folder
    std::string assetsDir;       // the folder holding gfx.zip and friends; empty = next to the executable
    std::string platformName;    // manufacturer text the game queries; empty = the real platform
    std::optional<std::string> serverRoot; // --server URL: the publisher server to talk to ("" = none)
    int width = 800;
    int height = 480;
    std::vector<std::string> rest; // arguments a tool may read itself
    bool help = false;             // --help or -h: print the usage and stop

    // Parses argv. On a bad argument returns nullopt and sets *error to a message.
    static std::optional<Options> parse(int argc, const char* const* argv, std::string* error, bool allowUnknown = false);
    static std::string usage(const std::string& program);

    // Filled-in defaults.
    std::string resolvedDataDir() const;
    std::string resolvedAssetsDir() const;
    std::string resolvedPlatformName() const;
};

// Folder of the running executable ("" when unknown).
std::string executableDir();

} // namespace plat
