#pragma once
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/UrlService.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

// The platform services on a manual clock, with "assets/" mounted on a fresh temp folder, handed
// to GameServices for the life of one test.
class LoaderFixture : public ::testing::Test {
protected:
    LoaderFixture() : scheduler(clock), urls(scheduler), tweener(clock), mixer(std::make_shared<plat::Mixer>()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvex-loaders-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string();
        urls.mount("assets/", dir);
        GameServices::install(scheduler, clock, &urls, &tweener, mixer);
    }
    ~LoaderFixture() override {
        GameServices::reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Runs frames (clock + 33 ms, background work, posted calls, tweens) until done() or the cap.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void frame(double ms = 33) {
        scheduler.waitForWork(2000);
        clock.advance(ms);
        scheduler.dispatch();
        tweener.update();
    }

    void writeAsset(const std::string& name, const std::string& bytes) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    struct Item {
        std::string name;
        std::string content;
    };
    // A zip archive in memory, entries in the given order.
    static std::string makeZip(const std::vector<Item>& items) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
        zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &err);
        zip_source_keep(out);
        for (const Item& it : items) {
            if (!it.name.empty() && it.name.back() == '/') {
                zip_dir_add(z, it.name.c_str(), ZIP_FL_ENC_UTF_8);
                continue;
            }
            void* copy = nullptr;
            if (!it.content.empty()) {
                copy = std::malloc(it.content.size());
                std::memcpy(copy, it.content.data(), it.content.size());
            }
            zip_source_t* s = zip_source_buffer(z, copy, it.content.size(), copy != nullptr);
            zip_file_add(z, it.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        }
        zip_close(z);
        std::string bytes;
        zip_source_open(out);
        zip_source_seek(out, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(zip_source_tell(out)));
        zip_source_seek(out, 0, SEEK_SET);
        zip_source_read(out, bytes.data(), bytes.size());
        zip_source_close(out);
        zip_source_free(out);
        zip_error_fini(&err);
        return bytes;
    }

    // PNG bytes of a w x h picture of one colour.
    static std::string png(int w, int h, uint32_t argb) {
        std::vector<uint8_t> b = plat::ImageCodec::encodePng(plat::Image(w, h, argb));
        return std::string(b.begin(), b.end());
    }

    plat::ManualClock clock;
    plat::Scheduler scheduler;
    plat::UrlService urls;
    plat::Tweener tweener;
    std::shared_ptr<plat::Mixer> mixer;
    std::string dir;
};
