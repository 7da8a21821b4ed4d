#pragma once
// Small helpers shared by the headless programs (torvex-drive, torvex-autopilot).
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class DriverCommon {
public:
    static bool readFile(const std::string& path, std::string* out) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::stringstream s;
        s << in.rdbuf();
        *out = s.str();
        return true;
    }

    // A whole decimal number and nothing else.
    static bool readNumber(const std::string& text, long long* v) {
        char* end = nullptr;
        *v = std::strtoll(text.c_str(), &end, 10);
        return !text.empty() && end == text.c_str() + text.size();
    }

    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    // The assets folder: the one given, else TORVEX_ASSET_DIR, else "assets" beside the
    // program's own folder (build/bin -> build/assets).
    static std::string assetsDir(const std::string& given, const char* argv0) {
        if (!given.empty()) return given;
        if (const char* env = std::getenv("TORVEX_ASSET_DIR"); env && *env) return env;
        return (std::filesystem::path(argv0).parent_path().parent_path() / "assets").string();
    }
};
