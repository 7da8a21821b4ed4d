#pragma once
#include <map>
#include <string>

#include "platform/hud/HudTexture.h"

// The HUD's pictures as GPU textures, by asset base name: made on first request and kept until
// the run ends, so each picture becomes one texture per run.
class TextureManager {
public:
    // The texture of that picture; a name the asset store lacks gives its fallback picture.
    static plat::HudTexturePtr getTexture(const std::string& id);
    // Frees every kept texture; the next request makes a new one.
    static void dispose();
    static size_t size();

private:
    static std::map<std::string, plat::HudTexturePtr>& textures();
};
