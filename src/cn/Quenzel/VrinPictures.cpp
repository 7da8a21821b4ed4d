#include "cn/Quenzel/VrinPictures.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Options.h"
#include "platform/image/ImageCodec.h"
#include "util/misc/Debug.h"

namespace {
std::map<std::string, plat::ImagePtr>& cache() {
    static std::map<std::string, plat::ImagePtr> m;
    return m;
}
} // namespace

plat::ImagePtr VrinPictures::get(const std::string& name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    const auto* app = plat::Application::current();
    const std::string dir = app ? app->options().resolvedAssetsDir() : plat::Options{}.resolvedAssetsDir();
    const std::string path = dir + "/" + FOLDER + "/" + name + ".png";
    // A dialog picture is a few hundred kilobytes.
    constexpr size_t MAX_PICTURE_BYTES = 16u << 20;
    std::vector<uint8_t> bytes;
    std::string error;
    plat::FileBytes::read(path, MAX_PICTURE_BYTES, &bytes, &error);
    plat::ImagePtr image = bytes.empty() ? nullptr : plat::ImageCodec::decode(bytes, &error);
    if (!image) Debug::print("VrinPictures.get() - " + path + " could not be read " + error, "FF3333");
    c[name] = image;
    return image;
}

void VrinPictures::resetForTests() { cache().clear(); }
