/*
 * Maps a picture's address to weak references to the picture and its texture, so the cache keeps
 * neither alive. A lookup reuses the texture while both live and the picture matches, and
 * otherwise uploads again and overwrites the entry.
 */
#include "platform/gfx/TextureCache.h"

namespace plat {

std::map<const Image*, TextureCache::Entry>& TextureCache::entries() {
    static std::map<const Image*, Entry> map;
    return map;
}

TexturePtr TextureCache::get(const ImagePtr& image) {
    if (!image || image->empty()) return nullptr;
    auto& map = entries();
    auto it = map.find(image.get());
    if (it != map.end()) {
        // The address may have been reused by a new picture: check the picture is the same one.
        auto held = it->second.image.lock();
        auto tex = it->second.texture.lock();
        if (held == image && tex) return tex;
    }
    TexturePtr tex = Texture::fromImage(*image);
    if (!tex) return nullptr;
    map[image.get()] = Entry{image, tex};
    // Only dead entries go, so the map can stay above 256 while its textures are in use.
    if (map.size() > 256) prune();
    return tex;
}

void TextureCache::prune() {
    auto& map = entries();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.image.expired() || it->second.texture.expired())
            it = map.erase(it);
        else
            ++it;
    }
}

size_t TextureCache::size() { return entries().size(); }

} // namespace plat
