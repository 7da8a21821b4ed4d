#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "cn/Quenzel/VrinRequest.h"

namespace plat {
class Scheduler;
class UrlService;
} // namespace plat

// The client of the publisher's server. Each operation posts the request record to its
// endpoint as an HTML form with one field, "jsonData", holding the Base64 text of the
// record's UTF-8 JSON, and returns the request, whose "taskdone" ends it (see VrinRequest).
// Nothing is kept between requests and nothing is retried; replies are not interpreted here.
//
// Without a server (VrinSettings::serverRoot() empty) nothing is sent: every request ends
// without a reply on the next frame.
class VrinServer {
public:
    static constexpr double TIMEOUT_MS = 5000;

    static VrinRequestPtr getAppConfig(const nlohmann::json& obj);   // "/app_config.php"
    static VrinRequestPtr getServertime(const nlohmann::json& obj);  // "/gettimer.php"
    static VrinRequestPtr reportAd(const nlohmann::json& obj);       // "/record_ad.php"
    static VrinRequestPtr loginUser(const nlohmann::json& obj);      // "/login.php"
    static VrinRequestPtr getLeaderBoard(const nlohmann::json& obj); // "/leaderboard.php"

    // A reply read as JSON: discarded when there is none, it is empty, or it is not JSON (or
    // nests too deeply, see plat::JsonText); a refused text is traced under `who`.
    static nlohmann::json parseReply(const std::optional<std::string>& reply, const std::string& who);

    // How long a transfer to the server, or a movie download, holds up a frame of a headless
    // run (so that its outcome lands on the same frame in every run); 0 elsewhere.
    static double awaitMs();

    // The form value of a request record: Base64 of its compact UTF-8 JSON.
    static std::string encodeRecord(const nlohmann::json& obj);

    // The services requests run on; by default the game's (GameServices), else the running
    // application's scheduler.
    static void setScheduler(plat::Scheduler* scheduler);
    static void setUrlService(plat::UrlService* urls);
    static plat::Scheduler& scheduler();
    static plat::UrlService* urlService();
    // Requests whose time-out or transfer has not finished yet.
    static size_t liveRequests();
    // Drops every live request without its "taskdone".
    static void resetForTests();

private:
    static VrinRequestPtr postData(const std::string& uri, const nlohmann::json& obj);
    static void clearLoader(const VrinRequestPtr& request, std::optional<std::string> reply);
    static void forget(VrinRequest* request);
};
