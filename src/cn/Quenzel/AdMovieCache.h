#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/image/Image.h"

namespace plat {
class Scheduler;
class UrlLoader;
class UrlService;
} // namespace plat

// The advertisement movies cached in the documents directory, fetched one at a time.
//
// fetch(id, suffix, src) looks for the file id + suffix; when it is there it is loaded, else
// src is downloaded, checked (a complete 2xx reply, within the size cap, that reads as a
// picture of at most the pixel cap), written to a temporary file and renamed into place. The
// result (the picture, or null when the id names no plain file, the address is refused, the
// download or the write failed, or the file does not read as such a picture) arrives on a
// later frame. Only http(s) addresses are fetched, plain http only from this machine; every
// redirect hop is checked against the same rule (and an https address leads on only to
// https). A file already decoded and still held is handed out again, not decoded twice.
class AdMovieCache {
public:
    using Done = std::function<void(plat::ImagePtr)>;

    AdMovieCache(plat::Scheduler& scheduler, plat::UrlService* urls, std::string dir);
    ~AdMovieCache();
    AdMovieCache(const AdMovieCache&) = delete;
    AdMovieCache& operator=(const AdMovieCache&) = delete;

    // Starts one fetch, dropping one still under way (which then never calls back).
    void fetch(const std::string& id, const std::string& suffix, const std::string& src, Done done);

    // The cache file of an id; empty when the id names no plain file.
    std::string fileFor(const std::string& id, const std::string& suffix) const;

    static constexpr int MAX_REDIRECTS = 5;

private:
    void download(const std::string& id, const std::string& file, const std::string& url, bool httpsOnly, int hops);
    plat::ImagePtr decode(const std::string& what, const std::string& bytes);
    void load(const std::string& file);
    void finish(plat::ImagePtr movie);
    bool store(const std::string& file, const std::string& bytes);

    plat::Scheduler& scheduler_;
    plat::UrlService* urls_;
    std::string dir_;
    std::unique_ptr<plat::UrlLoader> loader_;
    Done done_;
    std::shared_ptr<int> generation_; // posted results check it: a dropped fetch stays silent
    std::map<std::string, std::weak_ptr<const plat::Image>> decoded_; // by file: one picture per movie
};
