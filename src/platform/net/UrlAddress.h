#pragma once
#include <optional>
#include <string>

namespace plat {

// The parts of an absolute http:// or https:// address, as libcurl reads it.
struct UrlAddress {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // without brackets for IPv6
    std::string path;   // "/" when none was given
    bool hasUserInfo = false;
    bool hasQueryOrFragment = false;

    // Null for anything but a well-formed http(s) address with a host.
    static std::optional<UrlAddress> parse(const std::string& url);
    // "localhost", 127.0.0.0/8 and ::1: addresses that never leave the machine.
    bool loopback() const;
};

} // namespace plat
