#include "cn/Quenzel/GUID.h"

#include <cctype>
#include <charconv>
#include <random>

#include "cn/Quenzel/SHA1.h"
#include "cn/Quenzel/Vrin.h"

std::string GUID::hashInput(double timeMs, double random, const std::string& salt) {
    const double x = timeMs + random;
    // The shortest text that reads back as the same number, in plain notation.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    std::string number = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    return number + salt;
}

std::string GUID::create(const std::string& salt) {
    static std::mt19937_64 rng{std::random_device{}()};
    const double r = static_cast<double>(rng() >> 11) * 0x1.0p-53; // 53 random bits: [0, 1), never 1
    const double t = static_cast<double>(Vrin::runtimeClock().epochMs());
    std::string id = sha1ToGUID(SHA1::hex_sha1(hashInput(t, r, salt)));
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

std::string GUID::sha1ToGUID(const std::string& s) {
    auto piece = [&](size_t at, size_t len) { return at < s.size() ? s.substr(at, len) : std::string(); };
    return piece(0, 8) + "-" + piece(8, 4) + "-" + piece(12, 4) + "-" + piece(16, 4) + "-" + piece(20, 12);
}
