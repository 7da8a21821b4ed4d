/*
 * Runs one fuzz input through the publisher code as a whole session. makeReplyTarget starts a
 * loopback HTTP server and returns a target whose closure gives the input to that server, then
 * drives the game's requests against it. The publisher's classes keep static state, so a session
 * resets them, wires them to its own clock, scheduler and display, and resets them again before
 * those locals go. No result is compared: an input fails when the code throws, crashes or hangs,
 * which the fuzz loop notices.
 */
#include "ReplyTarget.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "cn/Quenzel/ui/VrinAssets.h"
#include "platform/core/Clock.h"
#include "platform/core/InputEvents.h"
#include "platform/core/Scheduler.h"
#include "platform/display/DisplayRoot.h"
#include "platform/net/UrlService.h"
#include "platform/tween/Tweener.h"
#include "util/communication/GameServices.h"

namespace fs = std::filesystem;

namespace {

// Answers every request, on any path, with the text it was last given.
class ReplyServer {
public:
    // The port is bound before the thread starts, so root() has the real number as soon as the
    // constructor returns. The wait for is_running() keeps the first request, or an early stop(),
    // from coming before the server listens.
    ReplyServer() {
        auto handler = [this](const httplib::Request&, httplib::Response& res) {
            // httplib calls the handler on its own threads, while answer() is called from the
            // fuzzing thread.
            std::lock_guard<std::mutex> lock(m_);
            res.set_content(text_, "text/plain");
        };
        server_.Post(".*", handler);
        server_.Get(".*", handler);
        // One request per connection, so none is held open from one input to the next.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ReplyServer() {
        // stop() makes listen_after_bind() return, which lets join() finish. The thread has to end
        // before the members it uses are destroyed.
        server_.stop();
        thread_.join();
    }
    void answer(const std::string& text) {
        std::lock_guard<std::mutex> lock(m_);
        text_ = text;
    }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/quenzel"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::string text_;
};

// Called at both ends of a session. State left by one input would otherwise reach the next, and a
// saved input might not fail again by itself.
void resetPublisher() {
    User::resetForTests();
    AppConfig::resetForTests();
    VrinServer::resetForTests();
    VrinSettings::resetForTests();
    Vrin::resetForTests();
    VrinAssets::resetForTests();
    GameServices::reset();
}

void readReplies(ReplyServer& server, const fs::path& dir, const std::string& reply) {
    resetPublisher();
    fs::create_directories(dir);
    server.answer(reply);
    plat::ManualClock clock{0, 1'800'000'000'000};
    plat::Scheduler scheduler(clock);
    plat::UrlService urls(scheduler);
    plat::Tweener tweener(clock);
    plat::Signal<const plat::KeyEvent&> keys;
    auto stage = plat::DisplayRoot::create(800, 480);
    Vrin::setClock(&clock);
    Vrin::setPlatformName("Linux");
    Vrin::setStorageFolder(dir.string());
    VrinSettings::load(dir.string(), std::string(""));
    VrinSettings::setDocumentsDir((dir / "documents").string());
    VrinSettings::setServerRoot(server.root());
    VrinSettings::limits().downloadTimeoutMs = 300; // movie addresses from the reply lead anywhere
    VrinServer::setScheduler(&scheduler);
    VrinServer::setUrlService(&urls);
    GameServices::setScheduler(&scheduler);
    GameServices::setClock(&clock);
    GameServices::setTweener(&tweener);
    Vrin::attachSdkLayer(stage.get(), 800, 480, &keys);
    Vrin::setAlertHandler([](const Vrin::Alert&) {});

    auto frame = [&] {
        urls.pump();
        scheduler.dispatch();
        tweener.update();
    };
    // Every reply in (real time, bounded), then the requests' time-outs (virtual time).
    auto settle = [&] {
        // The fuzz loop gives an input 20 s of real time. The three settle() calls wait here about
        // 9 s at most, even if requests stay pending.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (urls.pending() > 0 && std::chrono::steady_clock::now() < until) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Runs even with nothing pending, until the clock has moved at least 700 ms past
        // TIMEOUT_MS. The clock moves before the frame, so that dispatch() sees what has just come
        // due.
        for (double t = 0; t < VrinServer::TIMEOUT_MS + 700; t += 100) {
            clock.advance(100);
            frame();
        }
    };

    // Both requests go out before the first settle(). The getters after it are called only to run
    // their code on whatever was read.
    AppConfig::getConfig();
    User::login();
    settle();
    (void)AppConfig::isOnline();
    (void)AppConfig::error();
    (void)AppConfig::admobID();
    (void)AppConfig::latestVersion();
    (void)AppConfig::latestUrl();
    (void)AppConfig::latestDesc();
    (void)AppConfig::updateRequired();
    (void)AppConfig::appURL();
    (void)AppConfig::topGames();
    (void)AppConfig::compaignAvailable();
    AppConfig::refreshServertime();
    settle();
    (void)Vrin::serverTime();
    // The board may hold bytes that are not UTF-8. dump() throws on those by default, which would
    // count as a failure, so it is told to replace them.
    User::showLeaderBoard(100);
    settle();
    (void)User::board().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    tweener.cancelAll();
    // Must come while the clock, scheduler, stage and the rest still exist, since the static
    // classes were given their addresses.
    resetPublisher();
    // With an error code a failed clean-up does not throw, so it is not held against the input.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

FuzzTarget makeReplyTarget(const std::string& workDir) {
    // One server serves all inputs. The closure shares ownership because a ReplyServer, with its
    // mutex and thread, cannot be copied.
    auto server = std::make_shared<ReplyServer>();
    const fs::path dir = fs::path(workDir) / "publisher";
    FuzzTarget t{"replies", {}, [server, dir](const std::string& reply) { readReplies(*server, dir, reply); }};
    // The seeds have the shapes of different replies, but a session gives its one text to every
    // request, so the sign-in also meets the configuration's text and the other way round.
    t.seeds.push_back(
        R"({"status":"online","err":"","servertime":"1900000000000","admobID":"0123456789abcde","appleID":"42",)"
        R"("appurl":"https://example.com/app","latest":{"version":"1.1","url":"https://example.com/get","desc":"New","required":"true"},)"
        R"("compaign":{"id":"c1","src":"http://127.0.0.1:9/c1.png","ratio":0.5,"target":"https://example.com","appleID":"7"},)"
        R"("topgames":[{"id":"g1","src":"http://127.0.0.1:9/g1.png","target":"https://example.com/g1","appleID":"8"}]})");
    t.seeds.push_back(R"({"id":"u7","name":"Ada"})");
    t.seeds.push_back(R"({"mypos":3,"myscore":"990","topplayers":[{"n":"Ada","s":990,"cc":"cn"},{"n":"Bob","s":10,"cc":"US"}]})");
    // A bare number is valid JSON but not an object.
    t.seeds.push_back("1900000000000");
    t.seeds.push_back(R"({"result":"ok","profile":{"id":"u8"}})");
    // A sign-in reply nested 200,000 levels deep once overflowed the stack.
    t.seeds.push_back(std::string(200000, '[') + std::string(200000, ']'));
    return t;
}
