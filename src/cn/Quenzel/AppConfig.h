#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"
#include "platform/image/Image.h"

// The application's remote configuration, the server clock and the advertisement movies.
// Everything is class-wide.
//
// getConfig() asks the server once; when the request has ended (reply, error or time-out) the
// record is taken if the reply is a JSON object, the server clock is anchored, and "complete"
// is emitted on dispatcher(). The campaign movie and then the top games' movies are fetched in
// the background one at a time and cached in the documents directory under their ids; a
// cached movie is never fetched again. Movies are pictures (PNG or JPEG): shown, never run.
class AppConfig {
public:
    struct TopGame {
        nlohmann::json entry; // "id", "src", "target", "appleID" as the server gave them
        plat::ImagePtr mc;    // the movie; null when it could not be had
    };

    static void getConfig();
    // Asks the server for its time and anchors the server clock at the answer (the device
    // clock when there is none). Emits nothing.
    static void refreshServertime();
    // Shows the campaign movie on the publisher's layer, or by chance nothing: it is skipped
    // when a random number in [0, 1) is below its "ratio" (0.5 when none). Its top-right
    // corner closes it ("view" report), its bottom band opens the advertised application
    // ("click" report, then the download handler with "target" and "appleID").
    static void showCompaign();
    // Where the advertised application is opened (the native bridge's store call).
    static void setDownloadHandler(std::function<void(const std::string& target, const std::string& appleID)> handler);
    // The random numbers showCompaign draws (tests).
    static void setRandom(std::function<double()> random);
    // The advertisement report: "cid" = ids, "t" = "view" or "click", "device".
    static void reportCompaign(const std::vector<std::string>& ids, const std::string& type);

    static plat::Signal<>& dispatcher();
    // The last configuration record with the client's keys ("localtime", "servertime",
    // "topgamesloaded", "ready", "showtime"); empty before the first reply.
    static const nlohmann::json& cfg();

    static double serverTime();
    static bool isOnline();
    static std::string error();
    static std::string admobID();
    // "latest" is an object with a version (a text that is not empty as plain text).
    static bool updateAvailable();
    static std::string latestVersion();
    // Only http(s) addresses are handed out; anything else reads as none.
    static std::string latestUrl();
    // Plain text of at most MAX_TEXT characters.
    static std::string latestDesc();
    static bool updateRequired();
    static std::string appleID();
    static std::string appURL();
    // The top games once every entry has been loaded or skipped; empty before.
    static std::vector<TopGame> topGames();
    static plat::ImagePtr compaignMovie();
    // A loaded campaign that was never shown, or shown more than an hour ago.
    static bool compaignAvailable();
    // When the campaign last finished sliding in (the device clock).
    static void markCompaignShown();

    static constexpr size_t MAX_TEXT = 500;
    static constexpr double SHOW_AGAIN_MS = 3600000;
    // Server times outside this range (ms since the epoch: 2001 to 2100) are not believed.
    static constexpr double MIN_SERVER_TIME = 1e12, MAX_SERVER_TIME = 4.1e12;

    // Reads a server time from a JSON number or a decimal text; none when it is not a
    // plausible time.
    static std::optional<double> readServerTime(const nlohmann::json& value);
    // Whether an id can name a cache file: letters, digits, "_" and "-", 1 to 64 of them.
    static bool validMovieId(const std::string& id);
    // Plain text: control characters other than line breaks dropped, at most maxChars
    // characters (whole UTF-8 sequences).
    static std::string plainText(const std::string& text, size_t maxChars);

    static void resetForTests();

private:
    static void onConfig(const std::optional<std::string>& reply);
    static void anchor(std::optional<double> serverMs);
    static void startTopGames();
    static void getCompaign();
    static void getTopGames();
    static void gameAdDone();
};
