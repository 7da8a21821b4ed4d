#pragma once
#include <map>
#include <memory>

#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"

namespace plat {

// One GL texture per shared picture: every bitmap of the same picture draws from one texture,
// which lives as long as somebody holds it.
class TextureCache {
public:
    // Needs a current GL context. Null for an empty picture.
    static TexturePtr get(const ImagePtr& image);
    // Forgets entries whose picture or texture is gone.
    static void prune();
    static size_t size();

private:
    struct Entry {
        std::weak_ptr<const Image> image;
        std::weak_ptr<Texture> texture;
    };
    static std::map<const Image*, Entry>& entries();
};

} // namespace plat
