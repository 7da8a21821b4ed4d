#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// How a load ended: completed with data, or failed with a message.
struct UrlResponse {
    bool ok = false;
    int status = 0;        // HTTP status of the reply; 0 for local files and when no reply came
    std::string data;      // the bytes loaded (text is UTF-8 as sent); a failed reply's body too
    std::string error;     // why it failed; empty when ok
    bool timedOut = false; // failed because the time-out passed
    bool tooLarge = false; // failed because the data exceeded the size cap
    std::string url;       // as requested
    std::string redirectUrl; // a redirect not followed (3xx with a Location): where it leads, absolute

    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(data.begin(), data.end()); }
};

} // namespace plat
