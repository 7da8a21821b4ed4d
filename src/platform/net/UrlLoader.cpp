/*
 * Runs one load at a time on the service's core, which it holds only weakly. load drops the load
 * still running, then starts a new one whose callbacks store the outcome and pass it on to the
 * caller.
 */
#include "platform/net/UrlLoader.h"

namespace plat {

UrlLoader::UrlLoader(UrlService& service) : core_(service.core_), alive_(std::make_shared<UrlLoader*>(this)) {}

UrlLoader::~UrlLoader() { cancel(); }

void UrlLoader::load(const UrlRequest& request, CompleteFn onComplete, StatusFn onStatus) {
    cancel();
    auto core = core_.lock();
    if (!core) {
        response_ = UrlResponse{};
        response_->url = request.url;
        response_->error = "the loading service is gone";
        return;
    }
    std::weak_ptr<UrlLoader*> weak = alive_;
    running_ = true;
    id_ = UrlService::startIn(
        *core, request,
        [weak, onStatus](int status) {
            if (weak.lock() && onStatus) onStatus(status);
        },
        [weak, onComplete](const UrlResponse& r) {
            auto self = weak.lock();
            if (!self) return;
            UrlLoader* loader = *self;
            // Cleared before onComplete runs, so that it can call load again without the new id
            // being overwritten here.
            loader->running_ = false;
            loader->id_ = 0;
            loader->response_ = r;
            if (onComplete) onComplete(r); // may destroy the loader: nothing after this
        });
}

void UrlLoader::cancel() {
    if (!running_) return;
    UrlService::cancelIn(core_, id_);
    running_ = false;
    id_ = 0;
}

} // namespace plat
