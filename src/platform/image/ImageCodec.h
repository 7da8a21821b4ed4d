#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace plat {

// PNG and JPEG decoding and PNG encoding, synchronous: for tools, tests and the decoder's workers.
class ImageCodec {
public:
    // Larger pictures are refused before any pixel memory is taken.
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = 64ll << 20;

    // Decodes PNG or JPEG bytes into straight RGBA. Null with *error set when the bytes are not
    // a picture of either kind, are damaged, or exceed the size limits (maxPixels: a lower
    // limit of the caller's, checked before any pixel memory is taken).
    static ImagePtr decode(const uint8_t* data, size_t size, std::string* error, int64_t maxPixels = kMaxPixels);
    static ImagePtr decode(const std::vector<uint8_t>& data, std::string* error) { return decode(data.data(), data.size(), error); }

    // PNG bytes of the picture; empty when the picture is empty or inconsistent.
    static std::vector<uint8_t> encodePng(const Image& image);
    // Writes the picture as a PNG file. False with *error set when that failed.
    static bool writePng(const Image& image, const std::string& path, std::string* error);
};

} // namespace plat
