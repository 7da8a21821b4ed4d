#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/net/UrlService.h"

namespace plat {

// One load at a time, of bytes or text, from a local path or an http(s) address (see
// UrlService). The outcome arrives on a later frame: first the HTTP status, when there was a
// reply, then exactly one completion, which is either ok with the data or failed with a message
// (a non-2xx status, a time-out, a reply over the size cap, a missing file, an unsupported
// scheme...). A loader that is cancelled, reused for another load or destroyed never calls
// back for the load it dropped.
class UrlLoader {
public:
    using CompleteFn = std::function<void(const UrlResponse&)>;
    using StatusFn = std::function<void(int)>;

    explicit UrlLoader(UrlService& service);
    ~UrlLoader();
    UrlLoader(const UrlLoader&) = delete;
    UrlLoader& operator=(const UrlLoader&) = delete;

    // Starts the load, dropping one that is still running.
    void load(const UrlRequest& request, CompleteFn onComplete, StatusFn onStatus = nullptr);
    void cancel();
    bool running() const { return running_; }
    // The outcome of the last load that completed.
    const std::optional<UrlResponse>& response() const { return response_; }

private:
    std::weak_ptr<UrlService::Core> core_;
    UrlService::Id id_ = 0;
    bool running_ = false;
    std::optional<UrlResponse> response_;
    std::shared_ptr<UrlLoader*> alive_; // the service's callbacks reach the loader through it
};

} // namespace plat
