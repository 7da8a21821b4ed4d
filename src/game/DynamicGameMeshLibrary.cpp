/*
 * Loads the obstacle models of a run and hands out copies of them by id. init drops the previous
 * run's state, works out how many models the environment needs and starts one load for each; the
 * cars yield two painted meshes per load. A load ends by storing its mesh and raising the ready
 * count, and a model that is missing or fails is replaced by a box and counted just the same. The
 * loaders stay in static lists until kill, because destroying one cancels its work.
 */
#include "game/DynamicGameMeshLibrary.h"

#include "dataDef/LevelData.h"
#include "dataDef/OBJLoader.h"
#include "game/Game.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"

std::map<std::string, std::shared_ptr<plat::scene::Mesh>>& DynamicGameMeshLibrary::models() {
    static std::map<std::string, std::shared_ptr<plat::scene::Mesh>> m;
    return m;
}

// Makes a new material on each call, so standIn can rename its own without touching another
// model's.
plat::scene::MaterialPtr DynamicGameMeshLibrary::obstacleMaterial(const std::string& texture, double ambient) {
    auto m = std::make_shared<plat::scene::Material>();
    m->name = texture;
    m->textureName = texture;
    m->ambient = ambient;
    m->specular = 0.2;
    m->ambientColor = 0x444444;
    return m;
}

// Never destroyed: loaders hold timers of a run's scheduler, which may be gone by the time
// statics are (kill drops them with the run).
std::vector<std::unique_ptr<DynamicGameMeshLoader>>& DynamicGameMeshLibrary::loaders() {
    static auto* l = new std::vector<std::unique_ptr<DynamicGameMeshLoader>>();
    return *l;
}

std::vector<std::unique_ptr<OBJLoader>>& DynamicGameMeshLibrary::carLoaders() {
    static auto* l = new std::vector<std::unique_ptr<OBJLoader>>();
    return *l;
}

// A box of 20 units that takes the model's place, with the texture the model would have had. Its
// material is named after the id, not the texture.
std::shared_ptr<plat::scene::Mesh> DynamicGameMeshLibrary::standIn(const std::string& id, const std::string& texture) {
    auto mat = obstacleMaterial(texture, 0.6);
    mat->name = id;
    mat->repeat = texture == "roller";
    auto mesh = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::box(20, 20, 20), mat);
    mesh->name = id;
    return mesh;
}

void DynamicGameMeshLibrary::stored(const std::string& id, std::shared_ptr<plat::scene::Mesh> mesh) {
    models()[id] = mesh;
    // The roller is asked for by both names.
    if (id == "moving_roller") models()["roller"] = mesh;
    // Counted once per load, not per name: the roller fills two entries but adds 1.
    ++_readyCount;
}

void DynamicGameMeshLibrary::loadModel(plat::Scheduler& scheduler, const std::string& id, const std::string& model,
                                       const std::string& texture, const std::vector<plat::scene::DirectionalLight>& lights) {
    auto text = modelText(model);
    if (!text) {
        Debug::print("DynamicGameMeshLibrary - no model \"" + model + "\", \"" + id + "\" stands in as a box", "FF3333");
        // Stored at once, within this call, so the ready count may rise before init has returned.
        return stored(id, standIn(id, texture));
    }
    auto loader = std::make_unique<DynamicGameMeshLoader>(scheduler);
    DynamicGameMeshLoader* l = loader.get();
    // The raw pointer is good for as long as the signal is, since the signal belongs to the loader
    // it points to. Capturing the owning pointer instead would make the loader own itself.
    l->complete.connect([l] { stored(l->getId(), l->getMesh()); });
    l->failed.connect([id, texture](const std::string& why) {
        Debug::print("DynamicGameMeshLibrary - " + why + ", \"" + id + "\" stands in as a box", "FF3333");
        stored(id, standIn(id, texture));
    });
    // Handed to the list before start, so the loader outlives this function. Moving the unique_ptr
    // does not move the loader, so l stays valid.
    loaders().push_back(std::move(loader));
    l->start(id, *text, texture, texture == "roller", lights);
}

void DynamicGameMeshLibrary::loadCar(plat::Scheduler& scheduler, const std::string& id, const std::string& model,
                                     const plat::scene::MaterialPtr& red, const plat::scene::MaterialPtr& blue) {
    // One geometry in two paints.
    auto paint = [id, red, blue](const plat::scene::GeometryPtr& g) {
        // Id "car" gives "car_red" and "car_blue", two meshes around the same geometry; a change
        // to that geometry would show in both.
        for (const auto& [suffix, mat] : {std::pair{"_red", red}, std::pair{"_blue", blue}}) {
            auto mesh = std::make_shared<plat::scene::Mesh>(g, mat);
            mesh->name = id + suffix;
            models()[id + suffix] = mesh;
        }
        // Outside the loop, so a car counts 1 for its two paints, as the total in init expects.
        ++_readyCount;
    };
    auto text = modelText(model);
    if (!text) {
        Debug::print("DynamicGameMeshLibrary - no model \"" + model + "\", \"" + id + "\" stands in as a box", "FF3333");
        return paint(plat::scene::Geometry::box(20, 20, 20));
    }
    auto loader = std::make_unique<OBJLoader>(id, scheduler);
    OBJLoader* l = loader.get();
    // At the first geometry the loader is not heard again.
    auto heard = std::make_shared<bool>(false);
    l->assetComplete.connect([paint, heard](const plat::scene::GeometryPtr& g) {
        if (*heard || !g) return;
        *heard = true;
        paint(g);
    });
    // Captures id, paint and the flag by value, because the handler runs on a later turn, when
    // this function's arguments are gone.
    l->failed.connect([id, paint, heard](const std::string& why) {
        if (*heard) return;
        *heard = true;
        Debug::print("DynamicGameMeshLibrary - " + why + ", \"" + id + "\" stands in as a box", "FF3333");
        paint(plat::scene::Geometry::box(20, 20, 20));
    });
    // The list must own the loader before the function ends: parseData only schedules its work,
    // and a loader destroyed here would drop it.
    carLoaders().push_back(std::move(loader));
    l->parseData(*text);
}

std::optional<std::string> DynamicGameMeshLibrary::modelText(const std::string& name) {
    // A source that is set replaces the archive altogether; when it finds nothing, the archive is
    // not asked.
    if (modelSource) return modelSource(name);
    if (auto bytes = AssetsZipDispenser::getModel(name)) return std::string(bytes->begin(), bytes->end());
    return std::nullopt;
}

void DynamicGameMeshLibrary::init(Game* game) {
    // Comes first, so that no mesh, pending load or ready count of the previous run mixes with
    // this one.
    kill();
    // Without a game or level data the environment is empty: the plain container is chosen and the
    // rows tied to one environment are left out.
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
    // The last column says whether the row loads in this environment. Rows left out are neither
    // loaded nor counted, so getModel treats their ids as unknown.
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
    // Starts at 2 for the two car loads below. A desert course adds the seven rows that hold
    // everywhere, 9 in all; an arctic one also has the two snow groomers, 11. The total is set
    // before the first load, since a model without text counts as ready at once.
    _maxReadyCount = 2;
    for (const Row& r : rows) _maxReadyCount += r.inEnv ? 1 : 0;
    plat::Scheduler* scheduler = game ? game->scheduler() : nullptr;
    if (!scheduler) {
        Debug::print("DynamicGameMeshLibrary.init() - the run has no scheduler: no model loads", "FF3333");
        return;
    }
    // A scheduler was found only through a game, so game is not null from here on.
    const auto& lights = game->getGraphicsComponents().lightPicker;
    // The two cars share one geometry each, in two paints; whole and smashed use one material
    // per paint.
    auto red = obstacleMaterial("obstacle_car_red", 0.7), blue = obstacleMaterial("obstacle_car_blue", 0.7);
    loadCar(*scheduler, "car", "ObstacleCar", red, blue);
    loadCar(*scheduler, "car_smashed", "ObstacleCarSmashed", red, blue);
    for (const Row& r : rows)
        if (r.inEnv) loadModel(*scheduler, r.id, r.model, r.texture, lights);
}

bool DynamicGameMeshLibrary::hasModel(const std::string& id) { return models().count(id) != 0; }

std::shared_ptr<plat::scene::Mesh> DynamicGameMeshLibrary::getModel(const std::string& id) {
    auto& m = models();
    if (!m.count(id)) {
        // This one is built from code on first request and then kept like the others. It is not
        // part of the ready count.
        if (id == "pickup_score") {
            auto mat = std::make_shared<plat::scene::Material>();
            mat->color = 0x88FFCC;
            m[id] = std::make_shared<plat::scene::Mesh>(PrimitiveGeometry::sphere(6, 7, 6), mat);
            m[id]->name = id;
        } else {
            Debug::print("ERROR: ModelLibrary.getModel() unknown model");
            // An empty mesh keeps the caller working; it draws nothing.
            auto empty = std::make_shared<plat::scene::Mesh>();
            empty->name = id;
            // Returned without being stored, so a model that finishes loading later under this id
            // is still found.
            return empty;
        }
    }
    // Callers get a clone; the stored mesh remains the pattern for the next request.
    return m[id]->clone();
}

plat::scene::GeometryPtr DynamicGameMeshLibrary::getModelGeometry(const std::string& id) {
    auto& m = models();
    // Goes through getModel so that "pickup_score" is built here too if nobody has asked for it
    // yet; an unknown id is traced there and yields the empty mesh's geometry.
    if (!m.count(id)) return getModel(id)->geometry;
    // The stored geometry itself, not a copy: it is shared with the library's mesh.
    return m[id]->geometry;
}

void DynamicGameMeshLibrary::kill() {
    // Loads still under way are dropped with their loaders: none reports into the next run.
    loaders().clear();
    carLoaders().clear();
    // Empties the library but not what was handed out: clones and geometries are held by shared
    // pointers and live on with their users.
    models().clear();
    // The expected total is left as it is; the next init sets it anew.
    _readyCount = 0;
}
