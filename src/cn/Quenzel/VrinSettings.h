#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The publisher services' settings: where the publisher's server is, what the application
// calls itself there, where downloaded advertisement movies are kept and the limits of the
// transfers.
//
// The server root comes from, in rising order of precedence: the packaged settings file
// "vrin_settings.json" in the assets folder, the environment variable TORVEX_SERVER and the
// command-line option --server. Empty (the default) means no server: nothing is ever sent and
// every request ends at once without a reply. Plain http is accepted only for addresses on
// this machine (localhost, 127.0.0.0/8, ::1); anything else must be https.
class VrinSettings {
public:
    static inline const std::string FILE_NAME = "vrin_settings.json";
    static inline const char* const SERVER_ENV = "TORVEX_SERVER";

    // Reads the packaged file (a missing one leaves the defaults), then the environment, then
    // the command line; a refused server address is reported on stderr and leaves no server.
    static void load(const std::string& assetsDir, const std::optional<std::string>& commandLineServer);

    static bool loaded();

    // The server root without a trailing slash; empty: offline.
    static const std::string& serverRoot();
    static bool hasServer() { return !serverRoot().empty(); }
    // Sets the server root; false with *error set (and no server) when the address is refused.
    static bool setServerRoot(const std::string& url, std::string* error = nullptr);
    // Whether an address may be requested at all: https, or http to this machine.
    static bool allowedAddress(const std::string& url, std::string* error = nullptr);

    // The application as the server knows it.
    static const std::string& appID();
    static const std::string& appVersion();
    static const std::string& appName();
    // The ad-network publisher id used when the configuration gives none.
    static const std::string& defaultAdmobID();

    // Where the advertisement movies are cached (the documents directory).
    static const std::string& documentsDir();
    static void setDocumentsDir(const std::string& dir);

    // Transfer limits. Server requests: the reply size cap and a transfer cap after which a
    // reply that came too late is dropped. Movie downloads: a time-out, a low-speed limit, a
    // size cap and the caps below.
    struct Limits {
        uint64_t maxReplyBytes = 1u << 20;
        double requestTransferMs = 30000;
        double downloadTimeoutMs = 60000;
        long lowSpeedBytes = 256;
        long lowSpeedSeconds = 15;
        uint64_t maxMovieBytes = 8u << 20;
        // A decoded movie's pixels (2 M: a full-HD picture; 8 MB decoded), and how many top
        // games a configuration reply may list (more than the more-games dialog has slots).
        int64_t maxMoviePixels = 2 << 20;
        size_t maxTopGames = 12;
    };
    static Limits& limits();

    static void resetForTests();
};
