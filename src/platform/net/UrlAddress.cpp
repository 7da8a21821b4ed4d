/*
 * Splits an address with libcurl's parser, keeps it only if it is http or https with a host, and
 * tells whether that host is the local machine. parse() normalises the host so that loopback() can
 * compare and convert it directly.
 */
#include "platform/net/UrlAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>

namespace plat {

namespace {
// Copies one part out and frees curl's own string; a part that is absent gives nullopt.
std::optional<std::string> part(CURLU* u, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(u, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string s = value;
    curl_free(value);
    return s;
}
} // namespace

std::optional<UrlAddress> UrlAddress::parse(const std::string& url) {
    // Read as unsigned, so bytes above 0x7f are not mistaken for negative values and pass this
    // test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return std::nullopt; // no spaces or control characters anywhere
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<UrlAddress> out;
    // Only absolute addresses: no guessing of a scheme.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        auto scheme = part(u, CURLUPART_SCHEME);
        auto host = part(u, CURLUPART_HOST);
        if (scheme && host && !host->empty() && (*scheme == "http" || *scheme == "https")) {
            UrlAddress a;
            a.scheme = *scheme;
            a.host = *host;
            // "[::1]" becomes "::1", the form inet_pton() accepts in loopback().
            if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']') a.host = a.host.substr(1, a.host.size() - 2);
            for (char& c : a.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            a.path = part(u, CURLUPART_PATH).value_or("/");
            a.hasUserInfo = part(u, CURLUPART_USER).has_value() || part(u, CURLUPART_PASSWORD).has_value();
            a.hasQueryOrFragment = part(u, CURLUPART_QUERY).has_value() || part(u, CURLUPART_FRAGMENT).has_value();
            out = a;
        }
    }
    curl_url_cleanup(u);
    return out;
}

bool UrlAddress::loopback() const {
    if (host == "localhost") return true;
    in_addr v4{};
    // In host byte order the first octet is on top: 0x7F000001 >> 24 is 127.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    // Other names end here as false, without being looked up.
    return false;
}

} // namespace plat
