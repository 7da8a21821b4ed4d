#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// What to load: a local path ("assets/gfx.zip") or an http:// or https:// address.
struct UrlRequest {
    std::string url;
    std::string method = "GET"; // "GET" or "POST"
    // Form fields, sent URL-encoded: as the body of a POST, appended to the query of a GET.
    std::vector<std::pair<std::string, std::string>> form;
    // The raw body of a POST without form fields, with its content type.
    std::string body;
    std::string contentType = "application/octet-stream";
    // Extra request headers, "Name: value".
    std::vector<std::string> headers;
    // Limits of one load: the whole transfer must end within timeoutMs, and the reply (or the
    // file) may not be larger than maxBytes.
    double timeoutMs = 30000;
    uint64_t maxBytes = 64ull << 20;
    // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds is abandoned as timed
    // out (0: no such limit).
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 0;
    // Redirects: at most maxRedirects are followed (0: none), only to the listed schemes.
    long maxRedirects = 5;
    std::string redirectSchemes = "http,https";
    // How long (real time) the service's pump may block for this network transfer to end, so
    // that its outcome lands on the same frame however fast frames go by: for runs on a
    // virtual clock (0: never waited for; the pump returns at once).
    double awaitMs = 0;

    UrlRequest() = default;
    UrlRequest(std::string u) : url(std::move(u)) {} // a plain address is a GET request

    // "a=1&b=x%20y": the HTML form encoding of the fields.
    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
};

} // namespace plat
