#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/scene/Material.h"

class Game;

// Textured materials by name for the course's material-group meshes and walls, and unlit
// ones for pickups; made once per name per run.
class MaterialLibrary {
public:
    // Whether a picture of that name exists; unset: asks the shared asset store.
    static inline std::function<bool(const std::string&)> hasTexture;

    static void init(Game* game);
    static plat::scene::MaterialPtr getMaterial(const std::string& name);
    static plat::scene::MaterialPtr getUnlitMaterial(const std::string& name);
    static std::string textureNameFor(const std::string& name);
    static void kill();

private:
    static std::map<std::string, plat::scene::MaterialPtr>& lib();
    static std::map<std::string, std::string>& texturesMap();
    static inline Game* _game = nullptr;
};
