#include "cn/Quenzel/VrinPictures.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Options.h"
#include "platform/gfx/TextureAtlas.h"
#include "platform/image/ImageCodec.h"
#include "util/misc/Debug.h"

namespace {
// A small picture is kept decoded (it goes into the renderer's shared atlas once); a large one
// only while something holds it: its bitmap keeps the texture and lets the pixels go, and a
// later screen decodes it again.
struct Cached {
    plat::ImagePtr kept;
    std::weak_ptr<const plat::Image> shown;
    bool failed = false;
};

std::map<std::string, Cached>& cache() {
    static std::map<std::string, Cached> m;
    return m;
}
} // namespace

plat::ImagePtr VrinPictures::get(const std::string& name) {
    Cached& c = cache()[name];
    if (c.kept || c.failed) return c.kept;
    if (plat::ImagePtr live = c.shown.lock()) return live;
    const auto* app = plat::Application::current();
    const std::string dir = app ? app->options().resolvedAssetsDir() : plat::Options{}.resolvedAssetsDir();
    const std::string path = dir + "/" + FOLDER + "/" + name + ".png";
    // A dialog picture is a few hundred kilobytes.
    constexpr size_t MAX_PICTURE_BYTES = 16u << 20;
    std::vector<uint8_t> bytes;
    std::string error;
    plat::FileBytes::read(path, MAX_PICTURE_BYTES, &bytes, &error);
    plat::ImagePtr image = bytes.empty() ? nullptr : plat::ImageCodec::decode(bytes, &error);
    if (!image) {
        Debug::print("VrinPictures.get() - " + path + " could not be read " + error, "FF3333");
        c.failed = true;
    } else if (plat::TextureAtlas::tooLarge(*image)) {
        c.shown = image;
    } else {
        c.kept = image;
    }
    return image;
}

void VrinPictures::resetForTests() { cache().clear(); }
