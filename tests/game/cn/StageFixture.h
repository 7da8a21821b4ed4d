#pragma once
#include <fstream>
#include <map>

#include "CnFixture.h"
#include "cn/Quenzel/NativeExtension.h"
#include "cn/Quenzel/Preloader.h"
#include "cn/Quenzel/ui/AlertBox.h"
#include "cn/Quenzel/ui/AlertBoxC.h"
#include "platform/core/KeyCodes.h"
#include "platform/display/DisplayRoot.h"
#include "platform/tween/Tweener.h"

// The publisher services on a stage of their own: a manual clock moved frame by frame, the
// loopback server answering in real time.
class StageFixture : public CnFixture {
protected:
    void SetUp() override {
        CnFixture::SetUp();
        calls.clear();
        opened.clear();
        quitAt.clear();
        firstSeen.clear();
        Vrin::setActiveGateway("GOOGLE");
        Vrin::setUrlOpener([this](const std::string& url) { opened.push_back({url, clock.nowMs()}); });
        Vrin::setQuitter([this] { quitAt.push_back(clock.nowMs()); });
        Vrin::setDPIForTests(160);
        root = plat::DisplayRoot::create(800, 480);
        stage.root = root.get();
        stage.width = 800;
        stage.height = 480;
        stage.scheduler = &scheduler;
        stage.tweener = &tweener;
        stage.enterFrame = &enterFrame;
        stage.keys = &keys;
        stage.activation = &activation;
        stage.appDir = tmp.string();
    }
    void TearDown() override {
        tweener.cancelAll();
        NativeExtension::install(Vrin::EXTENSION_ID, nullptr);
        CnFixture::TearDown();
    }

    void channelFile(const std::string& text) { std::ofstream(tmp / Vrin::CHANNEL_FILE, std::ios::binary) << text; }
    void start() {
        Vrin::instance().Init(stage, [this](bool mute) { calls.push_back({mute, clock.nowMs()}); });
    }
    // One stage frame: replies, timers, tweens, then the frame event.
    void step() {
        urls.pump();
        scheduler.dispatch();
        tweener.update();
        enterFrame.emit();
    }
    // Frames of 1/30 s for ms of virtual time; replies pumped in real time when waitReplies.
    void run(double ms, bool waitReplies = true) {
        const double end = clock.nowMs() + ms;
        while (clock.nowMs() < end) {
            if (waitReplies) pumpUntil([&] { return urls.pending() == 0; }, 2);
            clock.set(std::min(end, clock.nowMs() + 1000.0 / 30));
            step();
        }
    }
    // Runs until cond holds (at most ms of virtual time); true when it did.
    bool runUntil(const std::function<bool()>& cond, double ms = 20000) {
        const double end = clock.nowMs() + ms;
        while (!cond()) {
            if (clock.nowMs() >= end) return false;
            run(1000.0 / 30);
        }
        return true;
    }
    // A press and release at the centre of an object, as the player's finger.
    void tap(const std::shared_ptr<plat::DisplayObject>& target) {
        double x, y;
        target->localToGlobal(target->width() / target->scaleX() / 2, target->height() / target->scaleY() / 2, &x, &y);
        root->pointerDown(x, y, true);
        root->pointerUp(x, y, true);
    }
    void press(int code) {
        keys.emit({code, true});
        keys.emit({code, false});
    }
    // The drawn alert once it has slid in.
    std::shared_ptr<AlertBox> alertUp() {
        if (!runUntil([] { return AlertBoxC::box() != nullptr; })) return nullptr;
        run(600);
        return AlertBoxC::box();
    }
    void serveConfig(const nlohmann::json& config) {
        online();
        server.script(path("/app_config.php"), {{200, config.dump()}});
        server.script(path("/login.php"), {{200, R"({"uid":7})"}});
    }
    double sentAt(const std::string& endpoint) {
        // Requests go out within the frame; the server sees them a moment later.
        pumpUntil([&] { return !server.requestsTo(path(endpoint)).empty(); }, 2);
        return firstSeen.count(endpoint) ? firstSeen[endpoint] : -1;
    }
    // Watches for the first request to an endpoint while the stage runs.
    void watch(const std::string& endpoint) { watched.push_back(endpoint); }
    void runWatching(double ms) {
        const double end = clock.nowMs() + ms;
        while (clock.nowMs() < end) {
            run(1000.0 / 30);
            for (auto& e : watched)
                if (!firstSeen.count(e) && !server.requestsTo(path(e)).empty()) firstSeen[e] = clock.nowMs();
        }
    }

    struct Call {
        bool mute;
        double at;
    };
    std::vector<Call> calls;
    std::vector<std::pair<std::string, double>> opened;
    std::vector<double> quitAt;
    std::shared_ptr<plat::DisplayRoot> root;
    plat::Tweener tweener{clock};
    plat::Signal<> enterFrame;
    plat::Signal<const plat::KeyEvent&> keys;
    plat::Signal<bool> activation;
    VrinStage stage;
    std::vector<std::string> watched;
    std::map<std::string, double> firstSeen;
};
