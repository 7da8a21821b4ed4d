#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

#include "platform/gfx/Texture.h"
#include "platform/text/BitmapFont.h"

namespace plat {

// The textures of bitmap fonts' pages: one per page, shared by every text field in that font,
// living as long as one of them holds it. A loaded font keeps its pages as files, so a page is
// decoded for its upload only and its pixels then live in the texture alone.
class FontPageTextures {
public:
    // Needs a current GL context. Null when the font has no such page or it cannot be decoded.
    static TexturePtr get(const std::shared_ptr<const BitmapFont>& font, size_t page);
    static size_t size();

private:
    struct Entry {
        std::weak_ptr<const BitmapFont> font;
        std::weak_ptr<Texture> texture;
    };
    using Key = std::pair<const BitmapFont*, size_t>;
    static std::map<Key, Entry>& entries();
};

} // namespace plat
