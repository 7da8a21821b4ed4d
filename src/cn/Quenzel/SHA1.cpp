/*
 * Hashes a text in two steps: the UTF-8 input is cut down to one byte per UTF-16 code unit, then
 * OpenSSL digests those bytes and each digest byte becomes two hex digits.
 */
#include "cn/Quenzel/SHA1.h"

#include <openssl/evp.h>

#include <cstdint>
#include <string>

namespace {
// The low bytes of the text's UTF-16 code units. A broken UTF-8 byte stands for itself.
std::string lowBytes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // A byte that cannot start a sequence, such as 0x80, gets length 0 and is copied alone
        // below.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = len > 0 && i + len <= s.size();
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        if (!whole) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The mask strips the length marker: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7f >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        if (cp >= 0x10000) { // two code units: the surrogates
            cp -= 0x10000;
            // U+1F600 becomes D83D DE00, so the bytes 3D and 00 are added.
            out += static_cast<char>((0xD800 | (cp >> 10)) & 0xff);
            out += static_cast<char>((0xDC00 | (cp & 0x3ff)) & 0xff);
        } else {
            out += static_cast<char>(cp & 0xff);
        }
        i += len;
    }
    return out;
}
} // namespace

std::string SHA1::hex_sha1(const std::string& s) {
    const std::string message = lowBytes(s);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(message.data(), message.size(), digest, &n, EVP_sha1(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}
