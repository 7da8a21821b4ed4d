/*
 * Opens a zip of pictures on first need and serves decoded images by name from a cache. One static
 * State holds the folder, the archive and the cache, and setFolder() or resetForTests() replaces
 * it as a whole.
 */
#include "cn/Quenzel/ui/VrinAssets.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/image/ImageCodec.h"
#include "platform/zip/ZipArchive.h"
#include "util/misc/Debug.h"

namespace {
struct State {
    std::string folder;
    bool opened = false;
    std::optional<plat::ZipArchive> zip;
    std::map<std::string, plat::ImagePtr> pictures;
};

State& state() {
    static State s;
    return s;
}

void open() {
    State& s = state();
    if (s.opened) return;
    // Set before the read, so a missing or unreadable zip is tried and logged once, not at every
    // lookup.
    s.opened = true;
    std::string dir = s.folder;
    // Without a folder set, the running application's options decide, or default options when no
    // application runs.
    if (dir.empty()) dir = plat::Application::current() ? plat::Application::current()->options().resolvedAssetsDir()
                                                        : plat::Options{}.resolvedAssetsDir();
    // The publisher's pictures take a few megabytes.
    constexpr size_t MAX_ZIP_BYTES = 64u << 20;
    std::string data, error;
    if (plat::FileBytes::read(dir + "/" + VrinAssets::ZIP_NAME, MAX_ZIP_BYTES, &data, &error) == plat::FileBytes::Status::Ok)
        s.zip = plat::ZipArchive::read(data.data(), data.size(), &error);
    if (!s.zip) Debug::print("VrinAssets - " + dir + "/" + VrinAssets::ZIP_NAME + ": " + error, "FF3333");
}
} // namespace

plat::ImagePtr VrinAssets::picture(const std::string& name) {
    open();
    State& s = state();
    auto it = s.pictures.find(name);
    if (it != s.pictures.end()) return it->second;
    plat::ImagePtr image;
    if (s.zip) {
        if (const plat::ZipEntry* e = s.zip->find(name + ".png")) {
            std::string error;
            image = plat::ImageCodec::decode(e->bytes, &error);
            if (!image) Debug::print("VrinAssets - " + name + ": " + error, "FF3333");
        }
    }
    // A null is stored too, so a missing or undecodable picture is not looked up or logged again.
    s.pictures[name] = image;
    return image;
}

plat::BitmapPtr VrinAssets::bitmap(const std::string& name) { return plat::Bitmap::create(picture(name), true); }

void VrinAssets::setFolder(const std::string& dir) {
    // Must come first, since it clears the folder as well. It also makes the next lookup open the
    // zip in the new place.
    resetForTests();
    state().folder = dir;
}

void VrinAssets::resetForTests() { state() = State(); }
