/*
 * Reads the command line into an Options value and fills in defaults for what was left out. parse
 * only records what was given and stops at the first bad argument. The resolved methods work out
 * the folders and the platform name later, on each call: the option wins, then the environment for
 * the two folders, then a built-in fallback. executableDir supplies the starting point of the
 * assets search.
 */
#include "platform/core/Options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {
bool parseLong(const std::string& s, long* out) {
    // strtol turns an empty text into 0 with end at its terminator, which the test below would
    // accept.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol leaves errno alone on success, so an ERANGE from an earlier call would refuse a good
    // number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // A number beyond long's range is refused, not taken as the largest.
    if (*end != '\0' || errno == ERANGE) return false;
    *out = v;
    return true;
}
} // namespace

std::optional<Options> Options::parse(int argc, const char* const* argv, std::string* error, bool allowUnknown) {
    Options o;
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the option's value, so the loop does not read it again as an option; false
        // when the option is the last argument.
        auto value = [&](std::string* out) -> bool {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(&v) || !parseLong(v, &o.frames) || o.frames < 0) return fail("--frames needs a whole number of frames");
        } else if (a == "--input") {
            if (!value(&o.inputFile)) return fail("--input needs a file");
        } else if (a == "--screenshot") {
            if (!value(&o.screenshotFile)) return fail("--screenshot needs a file");
        } else if (a == "--data-dir") {
            if (!value(&o.dataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--assets") {
            if (!value(&o.assetsDir)) return fail("--assets needs a folder");
        } else if (a == "--platform") {
            if (!value(&o.platformName)) return fail("--platform needs a name");
        } else if (a == "--server") {
            // Read through v because serverRoot is optional: an empty value makes it a present "",
            // which differs from an option never given.
            if (!value(&v)) return fail("--server needs an address (or \"\" for none)");
            o.serverRoot = v;
        } else if (a == "--size") {
            long w = 0, h = 0;
            if (!value(&v)) return fail("--size needs WIDTHxHEIGHT");
            auto x = v.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. A second x, as in "64x64x2", leaves
            // "64x2" for the height, which parseLong refuses.
            if (x == std::string::npos || !parseLong(v.substr(0, x), &w) || !parseLong(v.substr(x + 1), &h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT, each 64 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (allowUnknown) {
            o.rest.push_back(a);
        } else {
            return fail("unknown option: " + a);
        }
    }
    return o;
}

std::string Options::usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--input FILE] [--screenshot FILE] [--data-dir DIR] [--assets DIR]"
           " [--platform NAME] [--size WxH] [--server URL]\n"
           "  --headless         no visible window or sound, and a clock that advances one frame per frame\n"
           "  --frames N         quit after N frames\n"
           "  --input FILE       play an input script, one event a line: FRAME ACTION ARGS\n"
           "  --screenshot FILE  write a PNG of the last frame at exit\n"
           "  --data-dir DIR     where saved progress goes\n"
           "  --assets DIR       the folder holding gfx.zip and the other assets\n"
           "  --platform NAME    the platform name the game sees (Android exercises the touch paths)\n"
           "  --size WxH         window size (default 800x480)\n"
           "  --server URL       the publisher server root (default: none, offline)\n";
}

std::string executableDir() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return p.parent_path().string();
}

std::string Options::resolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    // An XDG_DATA_HOME that is set but empty counts as unset, as does HOME below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "torvex").string();
    if (const char* home = std::getenv("HOME"); home && *home) return (fs::path(home) / ".local/share/torvex").string();
    return "torvex-data";
}

std::string Options::resolvedAssetsDir() const {
    if (!assetsDir.empty()) return assetsDir;
    if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
    fs::path exe = executableDir();
    // For an executable in /opt/app/bin this tries /opt/app/bin/assets, /opt/app/assets and
    // /opt/app/share/torvex/assets, in that order. The error code makes a folder that cannot be
    // examined count as absent instead of throwing.
    for (fs::path candidate : {exe / "assets", exe.parent_path() / "assets", exe.parent_path() / "share/torvex/assets"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    // No candidate was a folder, so the path returned here need not exist.
    return (exe.parent_path() / "assets").string();
}

std::string Options::resolvedPlatformName() const { return platformName.empty() ? std::string("Linux") : platformName; }

} // namespace plat
