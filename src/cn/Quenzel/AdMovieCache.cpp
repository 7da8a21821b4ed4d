/*
 * Gets one advertisement picture at a time, from memory, from the cache folder or over the
 * network, and hands it to the caller's callback, or null when that fails. fetch() picks the
 * source: load() for a file already there, otherwise download(), which decodes and stores what
 * arrives. Both end in finish(), which posts the callback, so it does not run inside fetch(). Each
 * fetch() raises generation_, and pending work that finds another number drops out, so a new fetch
 * silently replaces an unfinished one.
 */
#include "cn/Quenzel/AdMovieCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/UrlAddress.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlService.h"
#include "util/misc/Debug.h"

namespace fs = std::filesystem;

// The counter is on the heap so that callbacks can hold it weakly: once the cache is destroyed
// their lock fails, and they return before touching this.
AdMovieCache::AdMovieCache(plat::Scheduler& scheduler, plat::UrlService* urls, std::string dir)
    : scheduler_(scheduler), urls_(urls), dir_(std::move(dir)), generation_(std::make_shared<int>(0)) {}

AdMovieCache::~AdMovieCache() = default;

// The id becomes part of a path, so one that validMovieId() refuses gives an empty string, which
// fetch() treats as a failure. An accepted id m1 with suffix .png in the folder ads gives
// ads/m1.png.
std::string AdMovieCache::fileFor(const std::string& id, const std::string& suffix) const {
    if (!AppConfig::validMovieId(id)) return "";
    return (fs::path(dir_) / (id + suffix)).string();
}

void AdMovieCache::fetch(const std::string& id, const std::string& suffix, const std::string& src, Done done) {
    // Raised first, which cuts off the old request and its callback before done_ is replaced.
    ++*generation_;
    loader_.reset();
    done_ = std::move(done);
    const std::string file = fileFor(id, suffix);
    if (file.empty()) {
        Debug::print("AppConfig - advertisement id \"" + AppConfig::plainText(id, 80) + "\" names no cache file; skipped", "FF3333");
        return finish(nullptr);
    }
    std::error_code ec;
    // A file that is there is used as it is, and src is not even checked. An error while looking
    // counts as "not there" and leads to the download.
    if (fs::is_regular_file(file, ec)) return load(file);

    std::string why;
    if (!VrinSettings::allowedAddress(src, &why) || !urls_) {
        Debug::print("AppConfig - advertisement " + id + ": address refused (" + (urls_ ? why : "no URL service") + ")", "FF3333");
        return finish(nullptr);
    }
    loader_ = std::make_unique<plat::UrlLoader>(*urls_);
    // The scheme of the first address decides for the whole chain: httpsOnly is passed on
    // unchanged from hop to hop.
    download(id, file, src, plat::UrlAddress::parse(src)->scheme == "https", 0);
}

void AdMovieCache::download(const std::string& id, const std::string& file, const std::string& url, bool httpsOnly, int hops) {
    const auto& limits = VrinSettings::limits();
    plat::UrlRequest req(url);
    req.timeoutMs = limits.downloadTimeoutMs;
    req.lowSpeedBytes = limits.lowSpeedBytes;
    req.lowSpeedSeconds = limits.lowSpeedSeconds;
    req.maxBytes = limits.maxMovieBytes;
    req.awaitMs = VrinServer::awaitMs();
    // Redirects are followed here, hop by hop, so that each one meets the first request's rule.
    req.maxRedirects = 0;
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    loader_->load(req, [this, gen, mine, file, id, httpsOnly, hops](const plat::UrlResponse& r) {
        auto g = gen.lock();
        // Must come before any use of a member, as this may no longer exist when the answer
        // arrives.
        if (!g || *g != mine) return;
        if (!r.ok && !r.redirectUrl.empty()) {
            std::string why;
            // The first rule broken leaves its reason in why, allowedAddress() writing its own; an
            // empty why means the hop is followed. The first request has hops 0, so with a limit
            // of 3 three redirects are followed and the fourth is refused.
            if (hops >= MAX_REDIRECTS) why = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
            else if (!VrinSettings::allowedAddress(r.redirectUrl, &why)) {}
            else if (httpsOnly && plat::UrlAddress::parse(r.redirectUrl)->scheme != "https") why = "an https address leads on to http";
            if (why.empty()) return download(id, file, r.redirectUrl, httpsOnly, hops + 1);
            Debug::print("AppConfig - advertisement " + id + ": redirect to " + AppConfig::plainText(r.redirectUrl, 120) +
                             " refused (" + why + ")", "FF3333");
            return finish(nullptr);
        }
        if (!r.ok) {
            Debug::print("AppConfig - advertisement " + id + " not downloaded: " + r.error, "FF3333");
            return finish(nullptr);
        }
        // Decoded before it is stored, so bytes that are no picture do not reach the cache folder,
        // where later fetches would pick them up.
        auto movie = decode("advertisement " + id, r.data);
        if (!movie) return finish(nullptr);
        if (!store(file, r.data)) return finish(nullptr); // not retried: the entry is skipped
        decoded_[file] = movie;
        finish(movie);
    });
}

plat::ImagePtr AdMovieCache::decode(const std::string& what, const std::string& bytes) {
    std::string err;
    const int64_t cap = VrinSettings::limits().maxMoviePixels;
    auto movie = plat::ImageCodec::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &err, cap);
    if (!movie)
        Debug::print("AppConfig - " + what + " is not a picture of at most " + std::to_string(cap) + " pixels: " + err, "FF3333");
    return movie;
}

bool AdMovieCache::store(const std::string& file, const std::string& bytes) {
    std::error_code ec;
    // An error here is not looked at; without the folder the open below fails and is reported.
    fs::create_directories(dir_, ec);
    // Written under another name first: fetch() takes any regular file under the final name as
    // complete, so a half-written one must not appear there.
    const std::string tmp = file + ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    // write() may take only part: of 1000 bytes it may accept 600, and the next round sends the
    // other 400. A call interrupted by a signal is repeated.
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Forced to disk before the rename, so that the final name does not come to stand for data
    // that was never written.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    // Both names are in one folder, so the rename replaces an older file in a single step.
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::print("AppConfig - cannot write " + file + ": " + std::strerror(errno), "FF3333");
        ::unlink(tmp.c_str());
    }
    return ok;
}

void AdMovieCache::load(const std::string& file) {
    // Many entries may name one movie: they share its one decoded picture.
    if (auto held = decoded_[file].lock()) return finish(held);
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    // Loaded on a later frame, as a file load would be.
    scheduler_.post([this, gen, mine, file] {
        auto g = gen.lock();
        if (!g || *g != mine) return;
        std::string bytes, err;
        plat::ImagePtr movie;
        // A cached file is never larger than a download may be.
        if (plat::FileBytes::read(file, static_cast<size_t>(VrinSettings::limits().maxMovieBytes), &bytes, &err) ==
            plat::FileBytes::Status::Ok)
            movie = decode("cached advertisement " + file, bytes);
        else
            Debug::print("AppConfig - cached advertisement " + file + " cannot be shown: " + err, "FF3333");
        // Only a picture that decoded is remembered; a failure is tried afresh at the next fetch.
        if (movie) decoded_[file] = movie;
        finish(movie);
    });
}

void AdMovieCache::finish(plat::ImagePtr movie) {
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    scheduler_.post([this, gen, mine, movie] {
        auto g = gen.lock();
        if (!g || *g != mine) return;
        // Taken out of done_ before the call, because the callback may start the next fetch(),
        // which stores its own callback there.
        Done done = std::move(done_);
        done_ = nullptr;
        if (done) done(movie);
    });
}
