/*
 * Unpacks the whole gfx.zip into memory on first use and hands out models and picture names from
 * that one copy, keyed by their path in the archive.
 */
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/zip/ZipArchive.h"

// The models and pictures of the built shared zip, read straight from the archive.
class LookAssets {
public:
    static const LookAssets& get() {
        // Built on the first call and kept for the process, so the archive is read once.
        static LookAssets a;
        return a;
    }
    std::optional<std::string> model(const std::string& name) const {
        auto it = files_.find("models/" + name + ".bin");
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    bool hasPicture(const std::string& name) const { return files_.count("gfx/" + name + ".png") > 0; }
    bool loaded() const { return !files_.empty(); }

private:
    LookAssets() {
        const char* dir = std::getenv("TORVEX_ASSET_DIR");
        std::ifstream in(std::string(dir ? dir : "assets") + "/gfx.zip", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto zip = plat::ZipArchive::read(bytes, &error);
        // A missing or unreadable archive leaves files_ empty, which loaded() reports as false.
        if (!zip) return;
        for (const auto& e : zip->entries()) files_[e.name] = std::string(e.bytes.begin(), e.bytes.end());
    }
    std::map<std::string, std::string> files_;
};
