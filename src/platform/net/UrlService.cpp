/*
 * Carries loads from start to callback through one shared core. startIn files the callbacks under
 * a new id, then queues a local path for the worker thread or adds a libcurl transfer that pump
 * advances. Both ways, and early failures too, end in deliver, which posts the response to the
 * scheduler; complete then takes the callbacks out of handlers and runs them. Removing an id from
 * handlers is thus enough to silence a load. The maps and curl handles belong to the main thread,
 * while the file queue and the stopping flag are shared with the worker under the mutex.
 */
#include "platform/net/UrlService.h"

#include "platform/core/FileBytes.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plat {

namespace {

// libcurl's global set-up belongs to the process, so all services share this flag and the first
// Core does the work.
std::once_flag curlInit;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The scheme of "http://x" is "http"; a relative path has none.
std::string schemeOf(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    for (size_t i = 1; i < url.size(); ++i) {
        char c = url[i];
        if (c == ':') return lower(url.substr(0, i));
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    }
    return "";
}

std::string joinPath(const std::string& dir, const std::string& rest) {
    if (dir.empty()) return rest;
    if (dir.back() == '/') return dir + rest;
    return dir + "/" + rest;
}

// Such a character in a header would begin another line, or cut the text short where it is passed
// on as a C string.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos; }

// path is the resolved file to open; url is the address as requested, which goes back in the
// response.
struct FileJob {
    UrlService::Id id;
    std::string path;
    std::string url;
    uint64_t maxBytes;
};

// Runs on the worker thread and works only from its job. The status stays 0, so complete skips
// onStatus for files.
UrlResponse readFile(const FileJob& job) {
    UrlResponse r;
    r.url = job.url;
    std::string data;
    const FileBytes::Status status = FileBytes::read(job.path, static_cast<size_t>(std::min<uint64_t>(job.maxBytes, SIZE_MAX)), &data, &r.error);
    r.tooLarge = status == FileBytes::Status::TooLarge;
    r.ok = status == FileBytes::Status::Ok;
    if (r.ok) r.data = std::move(data);
    return r;
}

} // namespace

struct UrlService::Core {
    struct Handlers {
        StatusFn onStatus;
        DoneFn done;
    };
    // libcurl holds pointers to this object and its errorBuffer while the handle lives, so it sits
    // behind a unique_ptr and must stay in place until release has run.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        uint64_t maxBytes = 0;
        double timeoutMs = 0;
        bool tooLarge = false;
        std::string url;
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        double awaitMs = 0;
        std::optional<std::chrono::steady_clock::time_point> awaitUntil; // set by the first pump that waits
    };

    explicit Core(Scheduler& s) : scheduler(s) {
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        // Started in the body, when all members exist, because readFiles uses the mutex, wake and
        // files straight away.
        worker = std::thread([this] { readFiles(); });
    }

    ~Core() {
        std::deque<FileJob> dropped;
        {
            // Setting the flag under the mutex keeps the worker from missing it between testing
            // its condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            dropped.swap(files);
        }
        wake.notify_all();
        worker.join();
        // startIn called beginWork for each queued file, and the worker calls endWork only for
        // those it took. With one file being read and three still queued, this loop settles the
        // three and the worker its one.
        for (size_t i = 0; i < dropped.size(); ++i) scheduler.endWork();
        for (auto& [id, t] : transfers) release(*t);
        curl_multi_cleanup(multi);
    }

    void release(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        // Freed after the easy handle, which refers to the list without having copied it.
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    // Hands an outcome to the main thread; the handlers are looked up when it arrives, so a
    // load cancelled in between stays silent.
    void deliver(Id id, UrlResponse response) {
        // Called on the worker thread for files and on the main thread otherwise, so it must not
        // touch the maps here.
        std::weak_ptr<Core> weak = self;
        scheduler.post([weak, id, r = std::move(response)] {
            if (auto core = weak.lock()) core->complete(id, r);
        });
    }

    void complete(Id id, const UrlResponse& r) {
        auto it = handlers.find(id);
        if (it == handlers.end()) return;
        // Taken out of the map before the calls, since a callback may start or cancel loads and so
        // change handlers.
        Handlers h = std::move(it->second);
        handlers.erase(it);
        if (r.status != 0 && h.onStatus) h.onStatus(r.status);
        if (h.done) h.done(r);
    }

    void readFiles() {
        for (;;) {
            FileJob job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !files.empty(); });
                if (stopping) return;
                job = std::move(files.front());
                files.pop_front();
            }
            // Reads without the mutex, so that a slow disk does not hold up startIn. The outcome
            // is posted before endWork, so the work count cannot drop while a result is still
            // unposted.
            deliver(job.id, readFile(job));
            scheduler.endWork();
        }
    }

    static size_t onData(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // With a cap of 100 and 90 bytes held, a piece of 10 still fits, but one of 20 is refused
        // whole.
        if (t->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0; // aborts the transfer
        }
        t->body.append(data, n);
        return n;
    }

    // Returns an empty string once the transfer is under way, or else the message for startIn to
    // deliver; after a failure nothing stays in transfers.
    std::string startNetwork(Id id, const UrlRequest& req) {
        std::string method = req.method.empty() ? "GET" : req.method;
        for (char& c : method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (method != "GET" && method != "POST") return "unsupported method \"" + req.method + "\"";
        for (const std::string& h : req.headers)
            if (hasLineBreak(h) || h.find(':') == std::string::npos) return "malformed request header";
        if (hasLineBreak(req.contentType)) return "malformed content type";

        auto t = std::make_unique<Transfer>();
        t->maxBytes = req.maxBytes;
        t->timeoutMs = req.timeoutMs;
        t->awaitMs = req.awaitMs;
        t->url = req.url;
        std::string url = req.url;
        std::string form = UrlRequest::formEncode(req.form);
        if (method == "GET" && !form.empty()) url += (url.find('?') == std::string::npos ? "?" : "&") + form;

        CURL* e = curl_easy_init();
        if (!e) return "cannot start a network transfer";
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        // The id travels with the handle as a pointer-sized number, by which finish finds the
        // transfer again.
        curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(static_cast<uintptr_t>(id)));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects may narrow the schemes, never widen them beyond http and https.
        const std::string redirects = req.redirectSchemes == "https" ? "https" : "http,https";
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirects.c_str());
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, req.maxRedirects > 0 ? 1L : 0L);
        // Negative values are raised to 0, as libcurl takes -1 for no limit.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, req.maxRedirects));
        if (req.lowSpeedBytes > 0 && req.lowSpeedSeconds > 0) {
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, req.lowSpeedBytes);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, req.lowSpeedSeconds);
        }
        // At least 1 ms, because libcurl takes 0 for no time-out: 0.4 would otherwise be cut to 0.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, req.timeoutMs)));
        // Catches a reply whose announced length is already over the cap; onData counts what
        // really arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<uint64_t>(req.maxBytes, INT64_MAX)));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Core::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // No waiting a second for "100 Continue" before sending a body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        if (method == "POST") {
            const std::string& body = form.empty() ? req.body : form;
            std::string type = form.empty() ? req.contentType : "application/x-www-form-urlencoded";
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + type).c_str());
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Must come before the copy, which would otherwise measure the body as a C string and
            // stop at its first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        for (const std::string& h : req.headers) t->headers = curl_slist_append(t->headers, h.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            // t is not in transfers yet, so its handle and headers have to be freed here.
            release(*t);
            return "cannot start a network transfer";
        }
        transfers[id] = std::move(t);
        return "";
    }

    void finish(CURL* easy, CURLcode code) {
        char* priv = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
        Id id = static_cast<Id>(reinterpret_cast<uintptr_t>(priv));
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        UrlResponse r;
        r.url = t.url;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Kept for failures too: a 200 reply that then times out still reports 200 to onStatus
        // before done.
        r.status = static_cast<int>(status);
        if (code == CURLE_OK) {
            r.data = std::move(t.body);
            // To libcurl a 404 is a finished transfer, but here it is a failed load: the error is
            // "HTTP status 404" and the body stays in data.
            r.ok = status >= 200 && status < 300;
            if (!r.ok) r.error = "HTTP status " + std::to_string(status);
            char* next = nullptr;
            if (status >= 300 && status < 400 && curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next)
                r.redirectUrl = next;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.timedOut = true;
            r.error = "timed out after " + std::to_string(static_cast<long>(t.timeoutMs)) + " ms";
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // When onData stops a transfer, libcurl reports a plain write error, so the flag is
            // what tells the cause.
            r.tooLarge = true;
            r.error = "reply larger than the limit of " + std::to_string(t.maxBytes) + " bytes";
        } else {
            r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        }
        // Only now, as the redirect address and error text were copied from the handle and the
        // transfer. t is gone after the erase.
        release(t);
        transfers.erase(it);
        deliver(id, std::move(r));
    }

    void advance() {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        // Handle and result are passed by value, since removing the handle invalidates the
        // message. finish only posts outcomes, so no callback can change transfers during this
        // loop.
        while (CURLMsg* m = curl_multi_info_read(multi, &left))
            if (m->msg == CURLMSG_DONE) finish(m->easy_handle, m->data.result);
    }

    // Whether a transfer that asks to be awaited is still running within its wait.
    bool awaiting() {
        const auto now = std::chrono::steady_clock::now();
        bool any = false;
        for (auto& [id, t] : transfers) {
            if (t->awaitMs <= 0) continue;
            // Set once, so that later pumps share the same wait: awaitMs 500 first seen at 2000 ms
            // ends at 2500 ms. The loop does not stop at the first match, so that each awaited
            // transfer gets its end now.
            if (!t->awaitUntil)
                t->awaitUntil = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double, std::milli>(t->awaitMs));
            if (now < *t->awaitUntil) any = true;
        }
        return any;
    }

    void pump() {
        if (transfers.empty()) return;
        advance();
        while (awaiting()) {
            // Sleeps until a socket is active or 10 ms have passed, so that the end of the wait is
            // noticed even when the server is silent.
            curl_multi_poll(multi, nullptr, 0, 10, nullptr);
            advance();
        }
    }

    Scheduler& scheduler;
    std::weak_ptr<Core> self;
    CURLM* multi = nullptr;
    Id nextId = 0;
    std::map<Id, Handlers> handlers;                   // main thread
    std::map<Id, std::unique_ptr<Transfer>> transfers; // main thread
    std::string localRoot;
    std::vector<std::pair<std::string, std::string>> mounts;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<FileJob> files; // guarded by mutex
    bool stopping = false;     // guarded by mutex
    std::thread worker;
};

// self can be set only once the shared_ptr exists. No load can start before that, so deliver finds
// it filled.
UrlService::UrlService(Scheduler& scheduler) : core_(std::make_shared<Core>(scheduler)) { core_->self = core_; }

UrlService::~UrlService() = default;

void UrlService::setLocalRoot(const std::string& dir) { core_->localRoot = dir; }

void UrlService::mount(const std::string& prefix, const std::string& dir) {
    auto& m = core_->mounts;
    // Mounting a prefix again replaces its folder.
    m.erase(std::remove_if(m.begin(), m.end(), [&](const auto& p) { return p.first == prefix; }), m.end());
    m.emplace_back(prefix, dir);
    // Longest prefix first.
    std::sort(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::string UrlService::resolveLocal(const std::string& path, std::string* error) const { return resolveIn(*core_, path, error); }

std::string UrlService::resolveIn(const Core& core, const std::string& path, std::string* error) {
    auto refuse = [&](const std::string& m) {
        if (error) *error = m;
        return std::string();
    };
    if (path.empty()) return refuse("empty path");
    if (path.find('\0') != std::string::npos) return refuse("path holds a NUL byte");
    if (!schemeOf(path).empty()) return refuse("not a local path: " + path);
    if (path[0] == '/') return refuse("absolute paths are not loaded: " + path);
    // No way out of the folders the paths are meant for.
    size_t start = 0;
    // Goes segment by segment, so "a/../b" is refused while "a..b/c" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return refuse("path leaves its folder: " + path);
        start = end + 1;
    }
    // The first match is the longest: with "assets/" mounted on "/data", "assets/gfx.zip" becomes
    // "/data/gfx.zip".
    for (const auto& [prefix, dir] : core.mounts)
        if (path.compare(0, prefix.size(), prefix) == 0) return joinPath(dir, path.substr(prefix.size()));
    return joinPath(core.localRoot, path);
}

void UrlService::pump() { core_->pump(); }

// Includes outcomes already posted, as complete removes the entry only when it runs.
size_t UrlService::pending() const { return core_->handlers.size(); }

UrlService::Id UrlService::start(const UrlRequest& request, StatusFn onStatus, DoneFn done) {
    return startIn(*core_, request, std::move(onStatus), std::move(done));
}

UrlService::Id UrlService::startIn(Core& c, const UrlRequest& request, StatusFn onStatus, DoneFn done) {
    // The first id is 1; a loader keeps 0 while it has no load.
    Id id = ++c.nextId;
    c.handlers[id] = Core::Handlers{std::move(onStatus), std::move(done)};

    // Goes through deliver, so that even a refused request reports back after startIn has returned
    // its id.
    auto failLater = [&](const std::string& message) {
        UrlResponse r;
        r.url = request.url;
        r.error = message;
        c.deliver(id, std::move(r));
        return id;
    };
    std::string scheme = schemeOf(request.url);
    if (scheme == "http" || scheme == "https") {
        std::string err = c.startNetwork(id, request);
        if (!err.empty()) return failLater(err);
        return id;
    }
    if (!scheme.empty()) return failLater("unsupported URL scheme \"" + scheme + "\" in " + request.url);

    std::string err;
    std::string file = resolveIn(c, request.url, &err);
    if (file.empty()) return failLater(err);
    // Counted before the job is queued, or the worker could finish it and call endWork first.
    c.scheduler.beginWork();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.files.push_back(FileJob{id, file, request.url, request.maxBytes});
    }
    c.wake.notify_one();
    return id;
}

void UrlService::cancel(Id id) { cancelIn(core_, id); }

void UrlService::cancelIn(const std::weak_ptr<Core>& weak, Id id) {
    auto c = weak.lock();
    if (!c) return;
    // A file still in the queue is read all the same, which keeps its beginWork and endWork
    // paired.
    c->handlers.erase(id);
    auto it = c->transfers.find(id);
    if (it != c->transfers.end()) {
        c->release(*it->second);
        c->transfers.erase(it);
    }
    // A file read under way finishes on its own; its result finds no handlers.
}

} // namespace plat
