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
#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/Scheduler.h"
#include "platform/image/ImageCodec.h"
#include "platform/net/UrlAddress.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlService.h"
#include "util/misc/Debug.h"

namespace fs = std::filesystem;

AdMovieCache::AdMovieCache(plat::Scheduler& scheduler, plat::UrlService* urls, std::string dir)
    : scheduler_(scheduler), urls_(urls), dir_(std::move(dir)), generation_(std::make_shared<int>(0)) {}

AdMovieCache::~AdMovieCache() = default;

std::string AdMovieCache::fileFor(const std::string& id, const std::string& suffix) const {
    if (!AppConfig::validMovieId(id)) return "";
    return (fs::path(dir_) / (id + suffix)).string();
}

void AdMovieCache::fetch(const std::string& id, const std::string& suffix, const std::string& src, Done done) {
    ++*generation_;
    loader_.reset();
    done_ = std::move(done);
    const std::string file = fileFor(id, suffix);
    if (file.empty()) {
        Debug::print("AppConfig - advertisement id \"" + AppConfig::plainText(id, 80) + "\" names no cache file; skipped", "FF3333");
        return finish(nullptr);
    }
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return load(file);

    std::string why;
    if (!VrinSettings::allowedAddress(src, &why) || !urls_) {
        Debug::print("AppConfig - advertisement " + id + ": address refused (" + (urls_ ? why : "no URL service") + ")", "FF3333");
        return finish(nullptr);
    }
    const auto& limits = VrinSettings::limits();
    plat::UrlRequest req(src);
    req.timeoutMs = limits.downloadTimeoutMs;
    req.lowSpeedBytes = limits.lowSpeedBytes;
    req.lowSpeedSeconds = limits.lowSpeedSeconds;
    req.maxBytes = limits.maxMovieBytes;
    // An https address may only lead on to https.
    req.redirectSchemes = plat::UrlAddress::parse(src)->scheme == "https" ? "https" : "http,https";
    loader_ = std::make_unique<plat::UrlLoader>(*urls_);
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    loader_->load(req, [this, gen, mine, file, id](const plat::UrlResponse& r) {
        auto g = gen.lock();
        if (!g || *g != mine) return;
        std::string err;
        if (!r.ok) {
            Debug::print("AppConfig - advertisement " + id + " not downloaded: " + r.error, "FF3333");
            return finish(nullptr);
        }
        if (!plat::ImageCodec::decode(reinterpret_cast<const uint8_t*>(r.data.data()), r.data.size(), &err)) {
            Debug::print("AppConfig - advertisement " + id + " is not a picture: " + err, "FF3333");
            return finish(nullptr);
        }
        if (!store(file, r.data)) return finish(nullptr); // not retried: the entry is skipped
        load(file);
    });
}

bool AdMovieCache::store(const std::string& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string tmp = file + ".part";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::print("AppConfig - cannot write " + file + ": " + std::strerror(errno), "FF3333");
        ::unlink(tmp.c_str());
    }
    return ok;
}

void AdMovieCache::load(const std::string& file) {
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    // Loaded on a later frame, as a file load would be.
    scheduler_.post([this, gen, mine, file] {
        auto g = gen.lock();
        if (!g || *g != mine) return;
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        std::string err;
        auto movie = plat::ImageCodec::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &err);
        if (!movie) Debug::print("AppConfig - cached advertisement " + file + " cannot be shown: " + err, "FF3333");
        finish(movie);
    });
}

void AdMovieCache::finish(plat::ImagePtr movie) {
    std::weak_ptr<int> gen = generation_;
    const int mine = *generation_;
    scheduler_.post([this, gen, mine, movie] {
        auto g = gen.lock();
        if (!g || *g != mine) return;
        Done done = std::move(done_);
        done_ = nullptr;
        if (done) done(movie);
    });
}
