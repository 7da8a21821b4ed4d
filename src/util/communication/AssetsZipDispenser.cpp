#include "util/communication/AssetsZipDispenser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/core/FreeMemory.h"
#include "platform/gfx/TextureAtlas.h"
#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/UrlLoader.h"
#include "platform/zip/ZipArchive.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

namespace {

// A picture is held as its file until it is first asked for: most pictures serve one screen or
// one environment, and decoded they take twelve times the room. Decoded, a small picture is
// kept (it lives in the renderer's shared atlas for good anyway); a large one only as long as
// somebody shows it, and is decoded again from its file when a screen wants it back. A 3D
// texture's picture keeps its file: the driver holds the texture, and the decoded copy lives
// only for the upload. A picture of a zip that lies on this machine keeps, instead of its
// file, where to read it there again.
struct Asset {
    plat::ImagePtr picture;
    std::weak_ptr<const plat::Image> shown; // a large picture that some screen holds
    std::shared_ptr<const std::vector<uint8_t>> file;
    AssetsZipDispenser::ModelBytes model;
    // Where the picture's file can be read again: the zip on the disk and the entry's name.
    std::shared_ptr<const std::string> zip;
    std::string entry;
};

// Every picture is decoded at once in the background, on as many threads as help.
int decodeThreads() { return std::clamp(int(std::thread::hardware_concurrency()), 3, 8); }

plat::ImagePtr makeFallback() {
    return std::make_shared<const plat::Image>(AssetsZipDispenser::FALLBACK_SIZE, AssetsZipDispenser::FALLBACK_SIZE,
                                               AssetsZipDispenser::FALLBACK_COLOR);
}

} // namespace

struct AssetsZipDispenser::State {
    std::unordered_map<std::string, Asset> assets;
    // Both only grow, over every zip read.
    int picturesFound = 0;
    int picturesDecoded = 0;
    std::vector<std::unique_ptr<plat::UrlLoader>> loaders;
    std::unique_ptr<plat::ImageDecoder> decoder;
    LoadNotifier notifier;
    // The fallback handed out before any zip has arrived (nothing is stored then).
    plat::ImagePtr looseFallback = makeFallback();
};

std::unique_ptr<AssetsZipDispenser::State>& AssetsZipDispenser::slot() {
    static auto* s = new std::unique_ptr<AssetsZipDispenser::State>();
    return *s;
}

namespace {
// Tells the state of one test from the next, for calls posted before a reset.
unsigned generation = 0;
} // namespace

AssetsZipDispenser::State& AssetsZipDispenser::state() {
    auto& s = slot();
    if (!s) s = std::make_unique<State>();
    return *s;
}

void AssetsZipDispenser::resetForTests() {
    slot().reset();
    ++generation;
}

LoadNotifier& AssetsZipDispenser::getDispatcher() { return state().notifier; }

AssetsZipDispenser::Kind AssetsZipDispenser::kindOf(const std::string& fullName) {
    if (fullName.find(".png") != std::string::npos || fullName.find(".jpg") != std::string::npos) return Kind::Picture;
    if (fullName.find(".bin") != std::string::npos) return Kind::Model;
    return Kind::None;
}

std::string AssetsZipDispenser::baseName(const std::string& fullName) {
    size_t slash = fullName.rfind('/');
    std::string file = slash == std::string::npos ? fullName : fullName.substr(slash + 1);
    size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

void AssetsZipDispenser::fail(const std::string& message) {
    Debug::print("AssetsZipDispenser.fail() - " + message, "FF3333");
    // The notifier may be gone by the time a posted failure would run: send it now.
    state().notifier.failed.emit(message);
}

void AssetsZipDispenser::loadZip(const std::string& path) {
    State& s = state();
    plat::UrlService* urls = GameServices::urls();
    plat::Scheduler* scheduler = GameServices::scheduler();
    if (!urls || !scheduler) {
        std::string message = "no loading service for " + path;
        if (!scheduler) {
            fail(message);
            return;
        }
        // Like every other outcome, the failure arrives on a later frame.
        unsigned gen = generation;
        scheduler->post([gen, message] {
            if (gen == generation) fail(message);
        });
        return;
    }
    s.loaders.push_back(std::make_unique<plat::UrlLoader>(*urls));
    plat::UrlLoader* loader = s.loaders.back().get();
    const std::string localFile = urls->resolveLocal(path, nullptr);
    loader->load(plat::UrlRequest(path), [path, localFile, loader](const plat::UrlResponse& r) {
        State& st = state();
        // Dropped once its bytes are read: a loader may go inside its own completion call.
        auto it = std::find_if(st.loaders.begin(), st.loaders.end(), [loader](const auto& l) { return l.get() == loader; });
        std::unique_ptr<plat::UrlLoader> done;
        if (it != st.loaders.end()) {
            done = std::move(*it);
            st.loaders.erase(it);
        }
        if (!r.ok) {
            fail("Unable to load " + path + ": " + r.error);
            return;
        }
        onZipLoaded(path, r.data, localFile);
    });
}

void AssetsZipDispenser::onZipLoaded(const std::string& path, const std::string& bytes, const std::string& localFile) {
    State& s = state();
    if (!s.assets.count(FALLBACK_NAME)) s.assets[FALLBACK_NAME] = Asset{makeFallback(), {}, nullptr, nullptr, nullptr, {}};

    std::string error;
    auto zip = plat::ZipArchive::read(bytes.data(), bytes.size(), &error);
    if (!zip) {
        fail("Unable to read " + path + " as a zip: " + error);
        return;
    }
    // Read again from the disk only when the file there is the one just read.
    std::shared_ptr<const std::string> zipFile;
    if (!localFile.empty()) {
        std::error_code ec;
        if (std::filesystem::file_size(localFile, ec) == bytes.size() && !ec) zipFile = std::make_shared<const std::string>(localFile);
    }
    for (plat::ZipEntry& entry : zip->entries()) {
        if (entry.directory) continue;
        Kind kind = kindOf(entry.name);
        if (kind == Kind::None) continue; // e.g. the copy of the course settings
        std::string name = baseName(entry.name);
        if (kind == Kind::Model) {
            s.assets[name] = Asset{nullptr, {}, nullptr, std::make_shared<const std::vector<uint8_t>>(std::move(entry.bytes)), nullptr, {}};
            continue;
        }
        ++s.picturesFound;
        if (!s.decoder) s.decoder = std::make_unique<plat::ImageDecoder>(*GameServices::scheduler(), decodeThreads());
        // Every picture is decoded now, so a broken one is known at start-up; what is kept is
        // where its file is, or the file itself when the zip came from elsewhere.
        auto file = zipFile ? nullptr : std::make_shared<const std::vector<uint8_t>>(entry.bytes);
        s.decoder->check(
            std::move(entry.bytes),
            [file, zipFile, entryName = entry.name](const plat::ImageDecoder::Result& result) {
                State& st = state();
                std::string base = baseName(result.label);
                if (result.ok) {
                    st.assets[base] = Asset{nullptr, {}, file, nullptr, zipFile, zipFile ? entryName : std::string()};
                } else {
                    Debug::print("AssetsZipDispenser - Unable to decode " + result.label + ": " + result.error, "FF3333");
                }
                ++st.picturesDecoded;
                completionTest();
            },
            entry.name);
    }
    completionTest();
}

void AssetsZipDispenser::completionTest() {
    State& s = state();
    if (s.picturesDecoded != s.picturesFound) return;
    if (s.decoder) {
        // Not inside the decoder's own callback: drop it on the next frame, unless another zip
        // has started decoding meanwhile.
        unsigned gen = generation;
        GameServices::scheduler()->post([gen] {
            if (gen != generation || !slot()) return;
            State& st = state();
            if (st.picturesDecoded != st.picturesFound) return;
            st.decoder.reset();
            plat::FreeMemory::giveBack(); // the decoded pictures just checked and let go
        });
    }
    s.notifier.complete.emit();
}

plat::ImagePtr AssetsZipDispenser::pictureOf(const std::string& name, Keep keep) {
    State& s = state();
    auto it = s.assets.find(name);
    if (it == s.assets.end()) return nullptr;
    Asset& a = it->second;
    if (a.picture || (!a.file && !a.zip)) return a.picture;
    if (plat::ImagePtr live = a.shown.lock()) return live;
    std::string error;
    plat::ImagePtr picture;
    if (a.file) {
        picture = plat::ImageCodec::decode(*a.file, &error);
    } else if (auto bytes = plat::ZipArchive::readEntry(*a.zip, a.entry, &error)) {
        picture = plat::ImageCodec::decode(*bytes, &error);
    }
    if (!picture) {
        Debug::print("AssetsZipDispenser - Unable to decode " + name + ": " + error, "FF3333");
        return nullptr;
    }
    if (keep == Keep::WhileLarge && !plat::TextureAtlas::tooLarge(*picture)) {
        a.picture = picture;
        a.file.reset();
        a.zip.reset();
    } else if (keep == Keep::WhileLarge) {
        a.shown = picture;
    }
    return picture;
}

plat::ImagePtr AssetsZipDispenser::getBitmapData(const std::string& name) {
    State& s = state();
    if (plat::ImagePtr picture = pictureOf(name, Keep::WhileLarge)) return picture;
    auto err = s.assets.find(FALLBACK_NAME);
    if (err != s.assets.end() && err->second.picture) return err->second.picture;
    return s.looseFallback;
}

plat::BitmapPtr AssetsZipDispenser::getBitmap(const std::string& name) {
    return plat::Bitmap::create(pictureOf(name, Keep::WhileLarge), true);
}

plat::ImagePtr AssetsZipDispenser::get3DTexture(const std::string& name) { return pictureOf(name, Keep::Never); }

CubeTextureFaces AssetsZipDispenser::getCubeTexture(const std::string& name) {
    // As other pictures: the 3D view asks for a store's cube once and keeps its texture.
    plat::ImagePtr side = getBitmapData(name + "_side");
    plat::ImagePtr top = getBitmapData(name + "_top");
    return CubeTextureFaces{{side, side, top, top, side, side}};
}

AssetsZipDispenser::ModelBytes AssetsZipDispenser::getModel(const std::string& name) {
    State& s = state();
    auto it = s.assets.find(name);
    return it != s.assets.end() ? it->second.model : nullptr;
}

bool AssetsZipDispenser::hasTexture(const std::string& name) { return state().assets.count(name) > 0; }
