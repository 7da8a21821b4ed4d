#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dataDef/OBJLoader.h"
#include "game/DynamicGameMeshLoader.h"
#include "platform/scene/Mesh.h"

class Game;

// The obstacle models of the course's environment, handed out as clones that share geometry
// and material. init starts one load per model on the run's timers; isReady once all have
// reported. A model whose OBJ text the asset store cannot give, or that gives no geometry,
// stands in as a box, so a course still builds; the log names it.
class DynamicGameMeshLibrary {
public:
    // OBJ text of a model by base name; unset: the shared asset store's model files.
    static inline std::function<std::optional<std::string>(const std::string&)> modelSource;
    static std::optional<std::string> modelText(const std::string& name);

    static void init(Game* game);
    static bool isReady() { return _readyCount >= _maxReadyCount; }
    // Loads completed since the last kill, and loads the last init started.
    static int readyCount() { return _readyCount; }
    static int maxReadyCount() { return _maxReadyCount; }
    static std::shared_ptr<plat::scene::Mesh> getModel(const std::string& id);
    static plat::scene::GeometryPtr getModelGeometry(const std::string& id);
    static bool hasModel(const std::string& id);
    static void kill();

private:
    static void loadModel(plat::Scheduler& scheduler, const std::string& id, const std::string& model,
                          const std::string& texture, const std::vector<plat::scene::DirectionalLight>& lights);
    static void loadCar(plat::Scheduler& scheduler, const std::string& id, const std::string& model,
                        const plat::scene::MaterialPtr& red, const plat::scene::MaterialPtr& blue);
    static std::shared_ptr<plat::scene::Mesh> standIn(const std::string& id, const std::string& texture);
    static void stored(const std::string& id, std::shared_ptr<plat::scene::Mesh> mesh);
    static std::vector<std::unique_ptr<DynamicGameMeshLoader>>& loaders();
    static std::vector<std::unique_ptr<OBJLoader>>& carLoaders();
    // A material of the obstacle models: textured, lit by the given ambient share.
    static plat::scene::MaterialPtr obstacleMaterial(const std::string& texture, double ambient);
    static std::map<std::string, std::shared_ptr<plat::scene::Mesh>>& models();
    static inline int _readyCount = 0;
    static inline int _maxReadyCount = 0;
};
