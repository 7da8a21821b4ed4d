#pragma once
#include <string>
#include <string_view>

namespace plat {

// UTF-8 to code points; every malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);

} // namespace plat
