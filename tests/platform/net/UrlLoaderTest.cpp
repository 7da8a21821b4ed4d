/*
 * Drives UrlLoader and UrlService against a real HTTP server on loopback and against files in a
 * temporary folder. A test fills a UrlRequest and hands it to load(); service_.pump() then
 * advances transfers and posts outcomes, and sched_.dispatch() runs the callbacks on the test's
 * own thread. runUntil() repeats those steps until a flag set by a callback turns true, and
 * loadOne() wraps that for a single request. Tests about timing, cancelling or lifetime call the
 * steps themselves, because there the exact order is what is checked.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "TempDir.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlService.h"

namespace fs = std::filesystem;
using plat::UrlLoader;
using plat::UrlRequest;
using plat::UrlResponse;
using plat::UrlService;

namespace {

// A loopback HTTP server on an ephemeral port, for the life of one test.
class LocalServer {
public:
    // Routes are registered before the listening thread starts. The constructor returns only once
    // the server is running, so a test can connect at once and the destructor has a running server
    // to stop.
    LocalServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Holds its reply until the destructor sets released_, or for 5 s at most. The predicate
        // makes a spurious wake-up harmless and lets a request that arrives after the release pass
        // straight through.
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // 200 ms lies between the limits of the await test: longer than the 150 ms an unawaited
        // pump may take, far shorter than the 5000 ms wait.
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content("slow", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok", 302); });
        // set_content() announces the length, so a loader can learn of 200000 bytes from the
        // header alone.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(200000, 'b'), "text/plain"); });
        // Chunked replies carry no length, so a size cap has to be applied to bytes as they
        // arrive. The provider is called again with a growing offset and writes 10000 bytes each
        // time, 40 parts in all; a cap of 65536 is passed in the seventh.
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 400000) {
                    sink.done();
                    return true;
                }
                std::string part(10000, 'c');
                return sink.write(part.data(), part.size());
            });
        });
        // Sends the parameters back decoded, so the reply shows what the server understood and not
        // how it was escaped.
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("q=" + req.get_param_value("q") + "&page=" + req.get_param_value("page"), "text/plain");
        });
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("jsonData"), "text/plain");
        });
        server_.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        server_.set_keep_alive_max_count(1); // no idle connections to wait for at stop()
        // The port is known before the thread starts, so url() can read port_ without a lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The waiting handlers are released first: the join waits for requests still being handled,
    // and a /hang would otherwise hold it for up to 5 s. Setting the flag under the lock keeps a
    // handler from missing the notification between its check and its sleep.
    ~LocalServer() {
        {
            std::lock_guard<std::mutex> lock(m_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    // Guarded by m_, since handlers run on the server's threads. It goes from false to true once.
    bool released_ = false;
};

// GoogleTest builds a new fixture for each test, so folder, scheduler and service are not shared
// between tests.
class UrlLoaderTest : public ::testing::Test {
protected:
    // Provides two kinds of local path: the "assets/" prefix is mounted on a subfolder, and the
    // local root holds notes.txt beside it.
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        dir_ = temp_.path();
        fs::create_directories(dir_ / "assets");
        // The explicit length keeps the zero byte in the middle, where a plain C string would end;
        // 11 also takes in the literal's closing zero. The temporary stream closes at the end of
        // the statement, so the file is complete before any load.
        std::ofstream(dir_ / "assets" / "gfx.zip", std::ios::binary) << std::string("PK\x03\x04zz\0bin", 11);
        std::ofstream(dir_ / "notes.txt") << "root file";
        service_.mount("assets/", (dir_ / "assets").string());
        service_.setLocalRoot(dir_.string());
    }

    // Frames: pump the service and run the scheduler until done() or the time is up.
    bool runUntil(const std::function<bool()>& done, double seconds = 10) {
        // Measured on the real clock, because nothing here moves clock_ forward.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Pump before dispatch, so an outcome posted in this round can reach its callback in
            // the same round.
            service_.pump();
            sched_.waitForWork(5);
            sched_.dispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Loads one request and waits for its outcome.
    UrlResponse loadOne(const UrlRequest& req, std::vector<std::string>* log = nullptr) {
        // Destroyed on return. After a time-out that also silences the callbacks, which refer to
        // locals of this function.
        UrlLoader loader(service_);
        bool done = false;
        // Still true while load() is on the stack, so a callback run from inside it is caught.
        bool inCall = true;
        UrlResponse out;
        loader.load(
            req,
            [&](const UrlResponse& r) {
                EXPECT_FALSE(inCall) << "completed inside load()";
                if (log) log->push_back("complete");
                out = r;
                done = true;
            },
            [&](int status) {
                if (log) log->push_back("status " + std::to_string(status));
            });
        inCall = false;
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in this
        // function. When time runs out the caller gets a default UrlResponse.
        EXPECT_TRUE(runUntil([&] { return done; })) << "no outcome for " << req.url;
        EXPECT_FALSE(loader.running());
        return out;
    }

    // Declaration order matters: members are destroyed in reverse, so the service goes before the
    // scheduler it refers to, the scheduler before its clock, and the folder last.
    TempDir temp_{"net"};
    fs::path dir_;
    plat::ManualClock clock_;
    plat::Scheduler sched_{clock_};
    UrlService service_{sched_};
};

} // namespace

TEST_F(UrlLoaderTest, HttpOutcomes) {
    LocalServer server;
    struct Case {
        const char* path;
        double timeoutMs;
        uint64_t maxBytes;
        bool ok;
        int status;
        bool timedOut;
        bool tooLarge;
    };
    // For /hang the 300 ms limit ends the request long before the 5 s hold, so no status arrives
    // and 0 is expected. Both big bodies exceed 65536 bytes, one with an announced length and one
    // without.
    const std::vector<Case> cases = {
        {"/ok", 5000, 1000, true, 200, false, false},
        {"/missing", 5000, 1000, false, 404, false, false},
        {"/hang", 300, 1000, false, 0, true, false},
        {"/big", 5000, 65536, false, 200, false, true},
        {"/big-chunked", 5000, 65536, false, 200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        UrlRequest req(server.url(c.path));
        req.timeoutMs = c.timeoutMs;
        req.maxBytes = c.maxBytes;
        std::vector<std::string> log;
        UrlResponse r = loadOne(req, &log);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        // The error text is empty exactly when the load succeeded.
        EXPECT_EQ(r.ok, r.error.empty());
        if (!c.tooLarge) {
            EXPECT_EQ(r.status, c.status);
            // The status comes first, then the one completion.
            std::vector<std::string> expected;
            // Status 0 means no reply, hence no status callback: /missing expects "status 404",
            // "complete", while /hang expects "complete" alone.
            if (c.status) expected.push_back("status " + std::to_string(c.status));
            expected.push_back("complete");
            EXPECT_EQ(log, expected);
        }
        EXPECT_EQ(r.timedOut, c.timedOut);
        EXPECT_EQ(r.tooLarge, c.tooLarge);
        // Holds for failures too: an oversized reply hands over no more than the cap.
        EXPECT_LE(r.data.size(), c.maxBytes);
    }
    EXPECT_EQ(loadOne(UrlRequest(server.url("/ok"))).data, "hello");
}

// A redirect is followed unless the request allows none; then the reply names where it leads,
// as an absolute address, for the caller to judge.
TEST_F(UrlLoaderTest, ARedirectNotFollowedNamesItsTarget) {
    LocalServer server;
    UrlResponse followed = loadOne(UrlRequest(server.url("/moved")));
    EXPECT_TRUE(followed.ok);
    EXPECT_EQ(followed.data, "hello");
    EXPECT_EQ(followed.redirectUrl, "");
    UrlRequest req(server.url("/moved"));
    req.maxRedirects = 0;
    UrlResponse held = loadOne(req);
    EXPECT_FALSE(held.ok);
    EXPECT_EQ(held.status, 302);
    // The server redirects to the bare path "/ok"; the loader has to resolve it against the
    // request's address to match this.
    EXPECT_EQ(held.redirectUrl, server.url("/ok"));
    EXPECT_EQ(loadOne(UrlRequest(server.url("/ok"))).redirectUrl, "");
}

// A transfer that asks to be awaited ends within the one pump that meets it (its outcome is
// then posted), up to its wait; one that does not ask is only advanced.
TEST_F(UrlLoaderTest, AnAwaitedTransferEndsWithinOnePump) {
    LocalServer server;
    // Case by case: /slow without a wait is still open after one pump; with 5000 ms the pump
    // returns when the reply comes, after about 200 ms; /hang outlasts its 100 ms, so the pump
    // gives up with the transfer unfinished.
    struct Case {
        const char* path;
        double awaitMs;
        bool doneAfterOnePump;
    } cases[] = {{"/slow", 0, false}, {"/slow", 5000, true}, {"/hang", 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.awaitMs));
        UrlLoader loader(service_);
        UrlRequest req(server.url(c.path));
        req.awaitMs = c.awaitMs;
        bool done = false;
        loader.load(req, [&](const UrlResponse&) { done = true; });
        const auto start = std::chrono::steady_clock::now();
        // Exactly one pump and one dispatch. A loop would let the unawaited transfer finish as
        // well and hide the difference.
        service_.pump();
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        sched_.dispatch();
        EXPECT_EQ(done, c.doneAfterOnePump);
        // Below the handler's 200 ms, so a pump that waited for the reply would fail here.
        if (c.awaitMs == 0) {
            EXPECT_LT(took, 150);
        }
        if (!c.doneAfterOnePump && c.awaitMs > 0) {
            // One millisecond of slack below for rounding and a second above for a busy machine,
            // still well short of the 5 s hold.
            EXPECT_GE(took, c.awaitMs - 1);
            EXPECT_LT(took, c.awaitMs + 1000);
        }
        // Ends the transfers left open on purpose, so the next case's pump has only its own to
        // deal with.
        loader.cancel();
    }
}

TEST_F(UrlLoaderTest, FormFieldsAndRawBodies) {
    LocalServer server;
    // Contains '+', '/' and '=', which have meaning in form encoding. An unescaped '+' would come
    // back from the server as a space.
    const std::string base64 = "eyJhcHBpZCI6IngifQ+/==";

    UrlRequest post(server.url("/form"));
    post.method = "POST";
    post.form = {{"jsonData", base64}};
    UrlResponse r = loadOne(post);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, "application/x-www-form-urlencoded|" + base64);

    UrlRequest raw(server.url("/raw"));
    raw.method = "POST";
    // A raw body goes out byte for byte under the given content type, without form encoding.
    raw.body = "{\"a\":1}";
    raw.contentType = "application/json";
    r = loadOne(raw);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, "application/json|{\"a\":1}");

    // With no method set, the fields travel in the query string. The space and '&' inside the
    // first value must be escaped, or the server would see a different set of parameters.
    UrlRequest get(server.url("/echo"));
    get.form = {{"q", "a b&c"}, {"page", "2"}};
    r = loadOne(get);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, "q=a b&c&page=2");

    // A space becomes '+', while '=', '&' and '/' inside a value become %3D, %26 and %2F. The
    // accented letter is two UTF-8 bytes, each escaped separately.
    EXPECT_EQ(UrlRequest::formEncode({{"k y", "v=1&2/\xc3\xa9"}}), "k+y=v%3D1%262%2F%C3%A9");
}

TEST_F(UrlLoaderTest, LocalPathsAndRefusedAddresses) {
    struct Case {
        std::string url;
        bool ok;
        std::string data;
    };
    // "assets/../notes.txt" would lead to a file that exists, so its failure shows that ".." is
    // refused and not merely missing. Absolute paths, the empty address and schemes other than
    // HTTP fail as well.
    const std::vector<Case> cases = {
        {"assets/gfx.zip", true, std::string("PK\x03\x04zz\0bin", 11)},
        {"notes.txt", true, "root file"},
        {"assets/none.zip", false, ""},
        {"assets", false, ""}, // a folder
        {"assets/../notes.txt", false, ""},
        {"../etc/passwd", false, ""},
        {"/etc/passwd", false, ""},
        {"", false, ""},
        {"ftp://127.0.0.1/x", false, ""},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        UrlResponse r = loadOne(UrlRequest(c.url));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.ok, r.error.empty());
        // Zero even for a successful local read, as no HTTP status is involved; callers have to
        // test ok.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.data, c.data);
    }
    UrlRequest capped("notes.txt");
    // "root file" is 9 bytes, so the cap of 4 applies to local files as it does to replies.
    capped.maxBytes = 4;
    UrlResponse r = loadOne(capped);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.tooLarge);
}

// A local read is background work: a headless frame that waits for work sees its result.
TEST_F(UrlLoaderTest, LocalLoadLandsOnTheNextDispatchAfterTheWorkWait) {
    UrlLoader loader(service_);
    bool done = false;
    loader.load(UrlRequest("assets/gfx.zip"), [&](const UrlResponse& r) { done = r.ok; });
    // No pump() here: the read makes itself known to the scheduler alone. The callback still waits
    // for dispatch(), as the next check shows.
    ASSERT_TRUE(sched_.waitForWork(5000));
    EXPECT_FALSE(done);
    sched_.dispatch();
    EXPECT_TRUE(done);
}

TEST_F(UrlLoaderTest, CancelledReusedOrDestroyedLoadersStaySilent) {
    LocalServer server;
    int calls = 0;
    UrlRequest hang(server.url("/hang"));
    // Short enough to expire during the test, so a time-out reported to a loader that is gone
    // would be counted.
    hang.timeoutMs = 200;
    {
        // Both loaders leave the scope with their loads under way; neither the outcome nor the
        // status callback may run afterwards.
        UrlLoader gone(service_);
        gone.load(hang, [&](const UrlResponse&) { ++calls; }, [&](int) { ++calls; });
        UrlLoader goneLocal(service_);
        goneLocal.load(UrlRequest("notes.txt"), [&](const UrlResponse&) { ++calls; });
    }
    UrlLoader cancelled(service_);
    cancelled.load(hang, [&](const UrlResponse&) { ++calls; });
    cancelled.cancel();
    EXPECT_FALSE(cancelled.running());

    UrlLoader reused(service_);
    std::string got;
    // The second load() replaces this one at once. Its file does not exist, so its failure would
    // raise calls if it still came through.
    reused.load(UrlRequest("assets/none"), [&](const UrlResponse&) { ++calls; });
    reused.load(UrlRequest(server.url("/ok")), [&](const UrlResponse& r) { got = r.data; });
    ASSERT_TRUE(runUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "hello");
    // Abandoned transfers must also leave the service's count, not just fall silent.
    ASSERT_TRUE(runUntil([&] { return service_.pending() == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // past the time-outs
    // Pumps for a tenth of a second to flush late callbacks. The condition is never met, so the
    // false result is expected and ignored.
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 0);
}

TEST_F(UrlLoaderTest, LoadersOutliveTheirService) {
    LocalServer server;
    int calls = 0;
    // Its own service, so the test can destroy it while the fixture's scheduler lives on.
    auto svc = std::make_unique<UrlService>(sched_);
    UrlLoader loader(*svc);
    UrlLoader local(*svc);
    loader.load(UrlRequest(server.url("/hang")), [&](const UrlResponse&) { ++calls; });
    // The refusal is waiting in the scheduler when the service goes, so the dispatch below meets
    // an outcome whose service no longer exists and must drop it.
    local.load(UrlRequest("/etc/passwd"), [&](const UrlResponse&) { ++calls; }); // failure already posted
    svc->pump();
    svc.reset();
    sched_.waitForWork(1000);
    sched_.dispatch();
    EXPECT_EQ(calls, 0);
    loader.cancel();
    bool called = false;
    // Without a service the load fails on the spot: the result is readable from response(), and
    // the callback is not run, not even by a later dispatch.
    loader.load(UrlRequest("notes.txt"), [&](const UrlResponse&) { called = true; });
    EXPECT_FALSE(loader.running());
    ASSERT_TRUE(loader.response().has_value());
    EXPECT_FALSE(loader.response()->ok);
    sched_.dispatch();
    EXPECT_FALSE(called);
}

TEST_F(UrlLoaderTest, UnreachableServerIsAnError) {
    // A port that was free a moment ago and has no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so the port is 0 and bind() lets the system choose a free one;
    // getsockname() then tells which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    UrlRequest req("http://127.0.0.1:" + std::to_string(port) + "/x");
    // Limits the wait should the connection attempt not be refused at once.
    req.timeoutMs = 3000;
    UrlResponse r = loadOne(req);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.status, 0);
}
