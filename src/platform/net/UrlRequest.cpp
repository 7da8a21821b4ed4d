/*
 * Turns name and value pairs into one HTML form string, escaping byte by byte.
 */
#include "platform/net/UrlRequest.h"

namespace plat {

namespace {
void encodePart(const std::string& s, std::string* out) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '*') {
            *out += static_cast<char>(c);
        } else if (c == ' ') {
            *out += '+';
        } else {
            *out += '%';
            *out += hex[c >> 4];
            *out += hex[c & 15];
        }
    }
}
} // namespace

std::string UrlRequest::formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        // A field adds at least its '=', so out is empty only before the first one.
        if (!out.empty()) out += '&';
        encodePart(k, &out);
        out += '=';
        encodePart(v, &out);
    }
    return out;
}

} // namespace plat
