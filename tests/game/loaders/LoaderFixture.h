#pragma once
#include <gtest/gtest.h>
#include "TempDir.h"
#include "TestZip.h"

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
        urls.mount("assets/", dir);
        GameServices::install(scheduler, clock, &urls, &tweener, mixer);
    }
    ~LoaderFixture() override {
        GameServices::reset();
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

    using Item = TestZip::Item;
    // A zip archive in memory, entries in the given order.
    static std::string makeZip(const std::vector<Item>& items) { return TestZip::make(items); }

    // PNG bytes of a w x h picture of one colour.
    static std::string png(int w, int h, uint32_t argb) {
        std::vector<uint8_t> b = plat::ImageCodec::encodePng(plat::Image(w, h, argb));
        return std::string(b.begin(), b.end());
    }

    // First, so that it goes last: nothing reads from it any more by then.
    TempDir tempDir{"loaders"};
    const std::string dir = tempDir.path();
    plat::ManualClock clock;
    plat::Scheduler scheduler;
    plat::UrlService urls;
    plat::Tweener tweener;
    std::shared_ptr<plat::Mixer> mixer;
};
