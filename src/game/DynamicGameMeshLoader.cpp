/*
 * Turns OBJ text into one named mesh: start wires the parser's signals and feeds it, and onAsset
 * wraps the first geometry in a material and announces the mesh.
 */
#include "game/DynamicGameMeshLoader.h"

void DynamicGameMeshLoader::start(const std::string& id, const std::string& data, const std::string& textureID, bool repeat,
                                  const std::vector<plat::scene::DirectionalLight>&) {
    _id = id;
    _textureID = textureID;
    _repeat = repeat;
    _loader = std::make_unique<OBJLoader>(id, _scheduler);
    _assetListener = _loader->assetComplete.scoped([this](const plat::scene::GeometryPtr& g) { onAsset(g); });
    _failListener = _loader->failed.scoped([this](const std::string& why) { failed.emit(why); });
    // Parsing begins only after both listeners are connected, so no result can be missed.
    _loader->parseData(data);
}

void DynamicGameMeshLoader::onAsset(const plat::scene::GeometryPtr& geometry) {
    if (!geometry) return;
    // The first geometry is the model; the loader is not heard again.
    _assetListener.reset();
    _failListener.reset();
    // A custom material is used as it is, so meshes given the same one share it; _textureID and
    // _repeat then have no effect.
    plat::scene::MaterialPtr material = _material;
    if (!material) {
        material = std::make_shared<plat::scene::Material>();
        material->name = _id;
        material->textureName = _textureID;
        material->ambient = 0.6;
        material->specular = 0.2;
        material->ambientColor = 0x444444;
        material->repeat = _repeat;
    }
    _mesh = std::make_shared<plat::scene::Mesh>(geometry, material);
    _mesh->name = _id;
    complete.emit();
}
