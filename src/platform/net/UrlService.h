#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/net/UrlRequest.h"
#include "platform/net/UrlResponse.h"

namespace plat {

// Carries out loads for UrlLoader: local files on a background thread, http:// and https://
// transfers with libcurl, advanced without blocking by pump(), which the application calls once
// per frame (connect it to Application::pump). Every outcome is handed to the main thread with
// Scheduler::post, so it arrives on a later frame, never inside the call that started the load.
// Local file reads count as Scheduler background work (headless runs wait for them); network
// transfers do not, but a request may ask the pump to wait for it (UrlRequest::awaitMs). The
// scheduler must outlive the service.
//
// Local paths: a path without a scheme is relative. It may not be absolute or contain "..";
// the longest mounted prefix that it starts with is replaced by its folder ("assets/" ->
// the assets folder), and any other path is taken from the local root. Schemes other than
// http and https are refused.
//
// Typical set-up in the application:
//   UrlService urls(app.scheduler());
//   urls.mount("assets/", app.options().resolvedAssetsDir());
//   auto pumping = app.pump.scoped([&] { urls.pump(); });
class UrlService {
public:
    using StatusFn = std::function<void(int)>;
    using DoneFn = std::function<void(const UrlResponse&)>;
    using Id = uint64_t;

    explicit UrlService(Scheduler& scheduler);
    ~UrlService();
    UrlService(const UrlService&) = delete;
    UrlService& operator=(const UrlService&) = delete;

    void setLocalRoot(const std::string& dir);
    void mount(const std::string& prefix, const std::string& dir);
    // The file a local path stands for; empty with *error set when the path is refused.
    std::string resolveLocal(const std::string& path, std::string* error) const;

    // Advances the network transfers; returns at once, unless a transfer asks to be awaited:
    // then it blocks until that one ends or its wait has run out.
    void pump();
    // Loads started and not yet delivered or cancelled.
    size_t pending() const;

    // Starts a load. onStatus gets the HTTP status of a reply just before done; done is called
    // exactly once unless the load is cancelled. Returns the load's id.
    Id start(const UrlRequest& request, StatusFn onStatus, DoneFn done);
    // Neither callback of that load is called; unknown or finished ids are ignored.
    void cancel(Id id);

private:
    friend class UrlLoader;
    struct Core;
    // Loaders and posted results hold it weakly: nothing calls back once the service is gone.
    std::shared_ptr<Core> core_;
    static void cancelIn(const std::weak_ptr<Core>& core, Id id);
    static Id startIn(Core& core, const UrlRequest& request, StatusFn onStatus, DoneFn done);
    static std::string resolveIn(const Core& core, const std::string& path, std::string* error);
};

} // namespace plat
