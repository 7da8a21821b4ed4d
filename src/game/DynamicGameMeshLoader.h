#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataDef/OBJLoader.h"
#include "platform/core/Signal.h"
#include "platform/scene/DirectionalLight.h"
#include "platform/scene/Mesh.h"

// Loads one obstacle model: its OBJ text through an OBJLoader under the model's id, then one
// mesh of the first geometry reported, in a textured material of its own (or a custom one).
// complete is sent once the mesh exists, failed when the text gives no geometry.
class DynamicGameMeshLoader {
public:
    explicit DynamicGameMeshLoader(plat::Scheduler& scheduler) : _scheduler(scheduler) {}

    plat::Signal<> complete;
    plat::Signal<const std::string&> failed;

    // lightPicker: the lights the material takes; in this renderer a material is lit by its
    // scene's lights, which the run's holder fills from the same list, so it is not kept.
    void start(const std::string& id, const std::string& data, const std::string& textureID, bool repeat,
               const std::vector<plat::scene::DirectionalLight>& lightPicker);
    // Used instead of a material of its own; set before start.
    void setCustomMaterial(plat::scene::MaterialPtr material) { _material = std::move(material); }

    const std::shared_ptr<plat::scene::Mesh>& getMesh() const { return _mesh; }
    const std::string& getId() const { return _id; }

private:
    void onAsset(const plat::scene::GeometryPtr& geometry);

    plat::Scheduler& _scheduler;
    std::unique_ptr<OBJLoader> _loader;
    std::shared_ptr<plat::scene::Mesh> _mesh;
    std::string _id;
    std::string _textureID;
    plat::scene::MaterialPtr _material;
    bool _repeat = false;
    plat::Connection _assetListener, _failListener;
};
