/*
 * Builds materials on first request and returns the same shared object for that name afterwards.
 * init() fills the alias table and should run before the first getMaterial(), because a cached
 * material keeps the texture it was built with. Lit and unlit materials share one cache, so the
 * first request for a name decides its kind.
 */
#include "game/MaterialLibrary.h"

#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "util/communication/AssetsZipDispenser.h"

std::map<std::string, plat::scene::MaterialPtr>& MaterialLibrary::lib() {
    static std::map<std::string, plat::scene::MaterialPtr> l;
    return l;
}

std::map<std::string, std::string>& MaterialLibrary::texturesMap() {
    static std::map<std::string, std::string> m;
    return m;
}

void MaterialLibrary::init(Game* game) {
    _game = game;
    auto& m = texturesMap();
    // Replaces the whole table, so a container alias from an earlier course can't linger. In other
    // environments "container" stands for itself.
    m = {{"lambert1", "checker2"}, {"palm", "palm_tree"}, {"sand", "sand_texture"}, {"bridge1", "bridge"}};
    const std::string env = game && game->getLevelData() ? game->getLevelData()->environment : "";
    if (env == LevelData::ENV_ARCTIC) m["container"] = "container_arctic";
    else if (env == LevelData::ENV_DESERT) m["container"] = "container_desert";
    else if (env == LevelData::ENV_CITY) m["container"] = "container_city";
}

std::string MaterialLibrary::textureNameFor(const std::string& name) {
    auto it = texturesMap().find(name);
    std::string tex = it == texturesMap().end() ? name : it->second;
    const bool present = hasTexture ? hasTexture(tex) : AssetsZipDispenser::hasTexture(tex);
    // "palm" becomes "palm_tree", and if that picture is missing, "checker2", which is not checked
    // itself.
    if (!present) tex = "checker2";
    return tex;
}

plat::scene::MaterialPtr MaterialLibrary::getMaterial(const std::string& name) {
    auto& l = lib();
    if (auto it = l.find(name); it != l.end()) return it->second;
    const std::string tex = textureNameFor(name);
    auto m = std::make_shared<plat::scene::Material>();
    m->name = name;
    m->textureName = tex;
    m->repeat = true;
    m->ambient = 0.6;
    m->specular = 0.2;
    m->ambientColor = 0x666666;
    // This and the special cases below test the resolved texture, not the requested name.
    const bool transparent = tex.starts_with("transparent");
    m->receivesShadows = !transparent;
    m->fog = true;
    if (transparent) m->alphaThreshold = 0.5;
    if (tex == "d_props1") {
        m->ambient = 0.5;
        m->specular = 0.1;
    }
    if (tex == "breakable_wall") m->bothSides = true;
    if (tex == "ice") {
        m->environmentMap = "tropic_water_sky";
        m->environmentStrength = 0.2;
    }
    l[name] = m;
    return m;
}

plat::scene::MaterialPtr MaterialLibrary::getUnlitMaterial(const std::string& name) {
    auto& l = lib();
    if (auto it = l.find(name); it != l.end()) return it->second;
    auto m = std::make_shared<plat::scene::Material>();
    m->name = name;
    // The name is used directly, without alias or fallback.
    m->textureName = name;
    m->lit = false;
    m->alphaBlending = true;
    l[name] = m;
    return m;
}

// Aliases stay until the next init().
void MaterialLibrary::kill() { lib().clear(); }
