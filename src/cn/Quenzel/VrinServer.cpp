#include "cn/Quenzel/VrinServer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "cn/Quenzel/VrinSettings.h"
#include "platform/core/Application.h"
#include "platform/net/UrlLoader.h"
#include "platform/net/UrlService.h"
#include "platform/storage/JsonText.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

namespace {
struct State {
    plat::Scheduler* scheduler = nullptr;
    plat::UrlService* urls = nullptr;
    // Requests stay here until both their time-out and their transfer are over, so that a
    // caller may drop its reference at once.
    std::vector<VrinRequestPtr> live;
};

State& state() {
    static State s;
    return s;
}

} // namespace

plat::Scheduler& VrinServer::scheduler() {
    State& s = state();
    if (s.scheduler) return *s.scheduler;
    if (auto* g = GameServices::scheduler()) return *g;
    if (auto* app = plat::Application::current()) return app->scheduler();
    throw std::logic_error("VrinServer needs a scheduler before the first request");
}

plat::UrlService* VrinServer::urlService() {
    State& s = state();
    return s.urls ? s.urls : GameServices::urls();
}

VrinRequestPtr VrinServer::getAppConfig(const nlohmann::json& obj) { return postData("/app_config.php", obj); }
VrinRequestPtr VrinServer::getServertime(const nlohmann::json& obj) { return postData("/gettimer.php", obj); }
VrinRequestPtr VrinServer::reportAd(const nlohmann::json& obj) { return postData("/record_ad.php", obj); }
VrinRequestPtr VrinServer::loginUser(const nlohmann::json& obj) { return postData("/login.php", obj); }
VrinRequestPtr VrinServer::getLeaderBoard(const nlohmann::json& obj) { return postData("/leaderboard.php", obj); }

double VrinServer::awaitMs() {
    // A headless run's clock moves a frame a frame, as fast as frames go: a reply that comes in
    // real time would land on a different frame in every run, or after the time-out. Its
    // frames wait for the reply instead (up to the time-out, in real time).
    const plat::Application* app = plat::Application::current();
    return app && app->headless() ? TIMEOUT_MS : 0;
}

nlohmann::json VrinServer::parseReply(const std::optional<std::string>& reply, const std::string& who) {
    if (!reply || reply->empty()) return nlohmann::json(nlohmann::json::value_t::discarded);
    std::string why;
    nlohmann::json j = plat::JsonText::parse(*reply, &why);
    if (j.is_discarded()) Debug::print(who + " - reply refused: " + why, "FF3333");
    return j;
}

std::string VrinServer::encodeRecord(const nlohmann::json& obj) {
    // Texts that are not valid UTF-8 are mended rather than thrown on.
    const std::string text = obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

VrinRequestPtr VrinServer::postData(const std::string& uri, const nlohmann::json& obj) {
    plat::Scheduler& sched = scheduler();
    VrinRequestPtr request(new VrinRequest(uri));
    std::weak_ptr<VrinRequest> weak = request;
    state().live.push_back(request);

    plat::UrlService* service = urlService();
    if (!VrinSettings::hasServer() || !service) {
        if (VrinSettings::hasServer()) Debug::print("VrinServer.postData() - no URL service: " + uri + " not sent", "FF3333");
        // Offline: the request ends without a reply on the next frame, never inside this call.
        request->transferDone_ = request->timerDone_ = true;
        sched.post([weak] {
            if (auto r = weak.lock()) clearLoader(r, std::nullopt);
        });
        return request;
    }

    plat::UrlRequest req(VrinSettings::serverRoot() + uri + "?r=" + std::to_string(sched.clock().epochMs()));
    req.method = "POST";
    req.form = {{"jsonData", encodeRecord(obj)}};
    req.timeoutMs = VrinSettings::limits().requestTransferMs;
    req.maxBytes = VrinSettings::limits().maxReplyBytes;
    req.maxRedirects = 0; // the server answers where it was asked
    req.awaitMs = awaitMs();
    request->loader_ = std::make_unique<plat::UrlLoader>(*service);
    request->loader_->load(req, [weak](const plat::UrlResponse& r) {
        auto self = weak.lock();
        if (!self) return;
        self->transferDone_ = true;
        // Only a complete 2xx reply counts as a reply; anything else is an I/O error.
        clearLoader(self, r.ok ? std::optional<std::string>(r.data) : std::nullopt);
    });
    request->timer_ = sched.setTimeout(TIMEOUT_MS, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->timerDone_ = true;
        clearLoader(self, std::nullopt);
    });
    return request;
}

void VrinServer::clearLoader(const VrinRequestPtr& request, std::optional<std::string> reply) {
    VrinRequestPtr keep = request; // listeners may drop the caller's reference
    keep->end(std::move(reply));
    if (keep->transferDone_ && keep->timerDone_) forget(keep.get());
}

void VrinServer::forget(VrinRequest* request) {
    auto& live = state().live;
    live.erase(std::remove_if(live.begin(), live.end(), [&](const VrinRequestPtr& r) { return r.get() == request; }), live.end());
}

void VrinServer::setScheduler(plat::Scheduler* s) { state().scheduler = s; }
void VrinServer::setUrlService(plat::UrlService* u) { state().urls = u; }
size_t VrinServer::liveRequests() { return state().live.size(); }

void VrinServer::resetForTests() {
    State& s = state();
    auto live = std::move(s.live);
    s.live.clear();
    for (auto& r : live) {
        r->pending_ = false;
        r->listeners_.clear();
        r->loader_.reset();
        if (r->timer_ && s.scheduler) s.scheduler->cancel(r->timer_);
    }
    s.scheduler = nullptr;
    s.urls = nullptr;
}
