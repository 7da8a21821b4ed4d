#pragma once
// Small helpers shared by the headless programs (torvex-drive, torvex-autopilot).
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FileBytes.h"

class DriverCommon {
public:
    // Course zips, driving scripts and settings are a few megabytes at most: a larger file (or
    // an endless one such as a device) is refused before it exhausts memory.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20; // as much as the game loads of one file

    // The whole file; false with *why set when it cannot be read, is not a regular file (a
    // FIFO would block, a device never end) or is larger than maxBytes.
    static bool readFile(const std::string& path, std::string* out, std::string* why = nullptr, size_t maxBytes = MAX_FILE_BYTES) {
        return plat::FileBytes::read(path, maxBytes, out, why) == plat::FileBytes::Status::Ok;
    }

    // The JSON line of a report: text that is not UTF-8 (a name from a file or from the command
    // line) is written with replacement characters instead of ending the program.
    static std::string jsonLine(const nlohmann::json& report) {
        return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // A whole decimal number and nothing else; one beyond the range of long long is refused,
    // not taken as the largest.
    static bool readNumber(const std::string& text, long long* v) {
        char* end = nullptr;
        errno = 0;
        *v = std::strtoll(text.c_str(), &end, 10);
        return !text.empty() && errno != ERANGE && end == text.c_str() + text.size();
    }

    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    // The options both programs take to set up a run.
    struct RunOptions {
        std::string course;
        std::string assetsDir;
        long long seed = 1;
        long long maxTicks = 10000;
    };

    // Reads argument `a` when it is one of the run options, taking its value through `value`.
    // 1: taken; 0: not a run option; -1: a bad value, with *why set.
    static int takeRunOption(const std::string& a, const std::function<bool(std::string*)>& value, RunOptions* o,
                             std::string* why) {
        std::string v;
        if (a == "--course") {
            if (!value(&o->course)) return *why = "--course needs an id", -1;
        } else if (a == "--assets") {
            if (!value(&o->assetsDir)) return *why = "--assets needs a folder", -1;
        } else if (a == "--seed") {
            if (!value(&v) || !readNumber(v, &o->seed) || o->seed < 0) return *why = "--seed needs a whole number from 0", -1;
        } else if (a == "--max-ticks") {
            if (!value(&v) || !readNumber(v, &o->maxTicks) || o->maxTicks < 1 || o->maxTicks > 1000000)
                return *why = "--max-ticks needs a whole number from 1 to 1000000", -1;
        } else {
            return 0;
        }
        return 1;
    }

    // The assets folder: the one given, else TORVEX_ASSET_DIR, else "assets" beside the
    // program's own folder (build/bin -> build/assets).
    static std::string assetsDir(const std::string& given, const char* argv0) {
        if (!given.empty()) return given;
        if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
        return (std::filesystem::path(argv0).parent_path().parent_path() / "assets").string();
    }
};
