#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "PublisherReset.h"
#include "TempDir.h"
#include "PublisherServer.h"
#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/UrlService.h"
#include "util/communication/GameServices.h"

namespace fs = std::filesystem;

// The publisher services on a manual clock, talking to a loopback server. Virtual time moves
// only when a test says so; network replies come in real time while the test pumps.
class CnFixture : public ::testing::Test {
protected:
    static constexpr int64_t EPOCH0 = 1'800'000'000'000;

    void SetUp() override {
        ASSERT_FALSE(tmp.empty()) << "no scratch folder";
        docs = tmp / "documents";
        resetAll();
        Vrin::setClock(&clock);
        Vrin::setPlatformName("Linux");
        Vrin::setStorageFolder(tmp.string());
        VrinSettings::load(tmp.string(), std::string("")); // no packaged file: defaults, no server
        VrinSettings::setDocumentsDir(docs.string());
        VrinServer::setScheduler(&scheduler);
        VrinServer::setUrlService(&urls);
        GameServices::setScheduler(&scheduler);
        GameServices::setClock(&clock);
    }
    void TearDown() override {
        resetAll();
    }
    void resetAll() {
        resetPublisherState();
    }

    void online() { ASSERT_TRUE(VrinSettings::setServerRoot(server.root())); }

    // One frame without moving the clock: network transfers and posted calls.
    virtual void frame() {
        urls.pump();
        scheduler.dispatch();
    }
    // Frames in real time until done() holds (at most `seconds`).
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Moves virtual time on in frame-sized steps.
    void advance(double ms, double step = 1000.0 / 30) {
        const double end = clock.nowMs() + ms;
        while (clock.nowMs() < end) {
            clock.set(std::min(end, clock.nowMs() + step));
            frame();
        }
    }
    // Sends nothing more: waits for every request's transfer and time-out to end.
    bool settle() {
        if (!pumpUntil([&] { return urls.pending() == 0; })) return false; // replies in first
        frame();
        advance(VrinServer::TIMEOUT_MS);
        return VrinServer::liveRequests() == 0;
    }

    static std::string path(const std::string& endpoint) { return "/quenzel" + endpoint; }

    // A small picture, as an advertisement movie would be.
    static std::string png(uint32_t argb = 0xFF3080C0, int w = 16, int h = 10) {
        auto bytes = plat::ImageCodec::encodePng(plat::Image(w, h, argb));
        return std::string(bytes.begin(), bytes.end());
    }
    // Files under a folder, as paths relative to it.
    static std::vector<std::string> filesUnder(const fs::path& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file()) out.push_back(fs::relative(it->path(), dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    TempDir tempDir{"cn"};
    const fs::path tmp = tempDir.path();
    fs::path docs;
    PublisherServer server;
    plat::ManualClock clock{0, EPOCH0};
    plat::Scheduler scheduler{clock};
    plat::UrlService urls{scheduler};
};
