/*
 * Keeps one process-wide map of textures, which getTexture fills on a miss and dispose empties.
 */
#include "ui/hud/TextureManager.h"

#include "util/communication/AssetsZipDispenser.h"

std::map<std::string, plat::HudTexturePtr>& TextureManager::textures() {
    static std::map<std::string, plat::HudTexturePtr> map;
    return map;
}

plat::HudTexturePtr TextureManager::getTexture(const std::string& id) {
    auto& map = textures();
    auto it = map.find(id);
    if (it != map.end()) return it->second;
    auto texture = plat::HudTexture::fromImage(AssetsZipDispenser::getBitmapData(id));
    // A fallback picture is kept under the id as well, so that name goes on giving it until
    // dispose().
    map.emplace(id, texture);
    return texture;
}

void TextureManager::dispose() {
    auto& map = textures();
    for (auto& [name, texture] : map) texture->dispose();
    map.clear();
}

size_t TextureManager::size() { return textures().size(); }
