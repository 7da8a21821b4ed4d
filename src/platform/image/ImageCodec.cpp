/*
 * Converts between PNG or JPEG bytes and RGBA pictures through the stb libraries. Decoding reads
 * the header first, checks the size against the limits and only then decodes the pixels; encoding
 * collects the PNG in memory, and writePng() passes those bytes on to a file.
 */
#include "platform/image/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/core/FileBytes.h"

namespace plat {

ImagePtr ImageCodec::decode(const uint8_t* data, size_t size, std::string* error, int64_t maxPixels) {
    auto fail = [&](const std::string& message) -> ImagePtr {
        if (error) *error = message;
        return nullptr;
    };
    if (!data || size == 0) return fail("no picture data");
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<size_t>(INT_MAX)) return fail("picture data too large");
    int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return fail(std::string("not a PNG or JPEG picture: ") + stbi_failure_reason());
    // The product is taken in 64 bits. With the default limit 16384 x 4096 is exactly 67108864
    // pixels and passes; one more row is refused.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > std::min(maxPixels, kMaxPixels))
        return fail("picture too large: " + std::to_string(w) + " x " + std::to_string(h));
    // The final 4 makes stb return RGBA whatever the file holds; comp still reports the file's own
    // channel count.
    unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) return fail(std::string("cannot decode picture: ") + stbi_failure_reason());
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return img;
}

namespace {
// stb may deliver the PNG in several pieces, so each is appended to the vector passed as ctx.
void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

std::vector<uint8_t> ImageCodec::encodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return out;
    if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4)) out.clear();
    return out;
}

bool ImageCodec::writePng(const Image& image, const std::string& path, std::string* error) {
    std::vector<uint8_t> png = encodePng(image);
    if (png.empty()) {
        if (error) *error = "cannot encode an empty or inconsistent picture as PNG";
        return false;
    }
    return FileBytes::write(path, png.data(), png.size(), error);
}

} // namespace plat
