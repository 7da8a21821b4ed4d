#include "game/DynamicGameMeshLibrary.h"

#include "dataDef/LevelData.h"
#include "dataDef/OBJLoader.h"
#include "game/Game.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"

std::map<std::string, std::shared_ptr<plat::scene::Mesh>>& DynamicGameMeshLibrary::models() {
    static std::map<std::string, std::shared_ptr<plat::scene::Mesh>> m;
    return m;
}

plat::scene::MaterialPtr DynamicGameMeshLibrary::obstacleMaterial(const std::string& texture, double ambient) {
    auto m = std::make_shared<plat::scene::Material>();
    m->name = texture;
    m->textureName = texture;
    m->ambient = ambient;
    m->specular = 0.2;
    m->ambientColor = 0x444444;
    return m;
}

void DynamicGameMeshLibrary::store(const std::string& id, const std::string& model, const std::string& texture) {
    plat::scene::GeometryPtr geometry;
    if (auto text = modelText(model)) {
        std::string error;
        geometry = OBJLoader(id).parseData(*text, &error);
        if (!geometry) Debug::print("DynamicGameMeshLibrary - " + error, "FF3333");
    }
    if (!geometry) geometry = plat::scene::Geometry::box(20, 20, 20);
    auto mat = obstacleMaterial(texture, 0.6);
    mat->name = id;
    mat->repeat = texture == "roller";
    auto mesh = std::make_shared<plat::scene::Mesh>(geometry, mat);
    mesh->name = id;
    models()[id] = mesh;
    ++_readyCount;
}

std::optional<std::string> DynamicGameMeshLibrary::modelText(const std::string& name) {
    if (modelSource) return modelSource(name);
    if (auto bytes = AssetsZipDispenser::getModel(name)) return std::string(bytes->begin(), bytes->end());
    return std::nullopt;
}

void DynamicGameMeshLibrary::init(Game* game) {
    models().clear();
    _readyCount = 0;
    const std::string env = game && game->getLevelData() ? game->getLevelData()->environment : "";
    struct Row {
        const char* id;
        const char* model;
        std::string texture;
        bool inEnv;
    };
    const std::string container = env == LevelData::ENV_ARCTIC ? "container_arctic"
                                  : env == LevelData::ENV_DESERT ? "container_desert"
                                  : env == LevelData::ENV_CITY ? "container_city"
                                                               : "container";
    const Row rows[] = {
        {"barrel", "Barrel", "barrel", true},
        {"tire", "ObstacleTire", "d_props1", true},
        {"moving_roller", "Roller", "roller", true},
        {"container", "ObstacleContainer", container, true},
        {"finishsign", "FinishSign", "finish_sign", true},
        {"board", "ObstacleBoard", "obstacle_board", true},
        {"snowgroomer", "SnowGroomer", "snow_groomer", env == LevelData::ENV_ARCTIC},
        {"snowgroomer_smashed", "SnowGroomerSmashed", "snow_groomer", env == LevelData::ENV_ARCTIC},
        {"boat", "ObstacleBoat", "b_props1", env == LevelData::ENV_TROPICAL},
        {"boat_smashed", "ObstacleBoatSmashed", "b_props1", env == LevelData::ENV_TROPICAL},
        {"telephonebooth", "ObstacleTelephoneBooth", "telephonebooth_obstacle", env == LevelData::ENV_CITY},
        {"telephonebooth_smashed", "ObstacleTelephoneBoothSmashed", "telephonebooth_obstacle", env == LevelData::ENV_CITY},
        {"moving_roller_small", "ObstacleCylinder", env == LevelData::ENV_CITY ? "cylinder_pipe" : "cylinder_log", true},
    };
    _maxReadyCount = 2;
    for (const Row& r : rows) _maxReadyCount += r.inEnv ? 1 : 0;
    // The two cars share one geometry each, in two paints; whole and smashed use one material
    // per paint.
    auto red = obstacleMaterial("obstacle_car_red", 0.7), blue = obstacleMaterial("obstacle_car_blue", 0.7);
    store("car_red", "ObstacleCar", "obstacle_car_red");
    models()["car_red"]->material = red;
    models()["car_blue"] = models()["car_red"]->clone();
    models()["car_blue"]->name = "car_blue";
    models()["car_blue"]->material = blue;
    store("car_smashed_red", "ObstacleCarSmashed", "obstacle_car_red");
    models()["car_smashed_red"]->material = red;
    models()["car_smashed_blue"] = models()["car_smashed_red"]->clone();
    models()["car_smashed_blue"]->name = "car_smashed_blue";
    models()["car_smashed_blue"]->material = blue;
    for (const Row& r : rows)
        if (r.inEnv) store(r.id, r.model, r.texture);
    models()["roller"] = models()["moving_roller"];
}

bool DynamicGameMeshLibrary::hasModel(const std::string& id) { return models().count(id) != 0; }

std::shared_ptr<plat::scene::Mesh> DynamicGameMeshLibrary::getModel(const std::string& id) {
    auto& m = models();
    if (!m.count(id)) {
        if (id == "pickup_score") {
            auto mat = std::make_shared<plat::scene::Material>();
            mat->color = 0x88FFCC;
            m[id] = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::box(12, 12, 12), mat);
        } else {
            Debug::print("ERROR: ModelLibrary.getModel() unknown model");
            // An empty mesh keeps the caller working; it draws nothing.
            auto empty = std::make_shared<plat::scene::Mesh>();
            empty->name = id;
            return empty;
        }
    }
    return m[id]->clone();
}

plat::scene::GeometryPtr DynamicGameMeshLibrary::getModelGeometry(const std::string& id) {
    auto& m = models();
    if (!m.count(id)) return getModel(id)->geometry;
    return m[id]->geometry;
}

void DynamicGameMeshLibrary::kill() {
    models().clear();
    _readyCount = 0;
}
