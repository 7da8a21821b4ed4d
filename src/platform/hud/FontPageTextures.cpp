#include "platform/hud/FontPageTextures.h"

namespace plat {

std::map<FontPageTextures::Key, FontPageTextures::Entry>& FontPageTextures::entries() {
    static std::map<Key, Entry> map;
    return map;
}

TexturePtr FontPageTextures::get(const std::shared_ptr<const BitmapFont>& font, size_t page) {
    if (!font) return nullptr;
    auto& map = entries();
    const Key key{font.get(), page};
    auto it = map.find(key);
    // The address may since belong to another font: the entry must name this very one.
    if (it != map.end() && it->second.font.lock() == font)
        if (TexturePtr tex = it->second.texture.lock()) return tex;
    ImagePtr picture = font->page(page);
    if (!picture) return nullptr;
    // A page of fill and outline in two colours takes half the memory in two channels.
    TexturePtr tex = Texture::fromTwoToneImage(*picture);
    if (!tex) tex = Texture::fromImage(*picture);
    if (!tex) return nullptr;
    // Entries of fonts or textures that have gone are dropped as new ones come.
    for (auto e = map.begin(); e != map.end();)
        e = e->second.font.expired() || e->second.texture.expired() ? map.erase(e) : std::next(e);
    map[key] = Entry{font, tex};
    return tex;
}

size_t FontPageTextures::size() { return entries().size(); }

} // namespace plat
