/*
 * Adds a water plane to the scene once the course is complete and scrolls its two normal-map
 * layers from then on. onMainComplete builds the mesh and registers with the Updater, which drives
 * update(); kill() and the destructor both take the registration back.
 */
#include "game/level/creation/LevelFactoryTropical.h"

#include "game/Game.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

// The base destructor no longer reaches this class's kill(), so the listener is removed here as
// well; otherwise the Updater would keep a pointer to a destroyed factory.
LevelFactoryTropical::~LevelFactoryTropical() { Updater::getInstance().removeListener(this); }

void LevelFactoryTropical::kill() {
    LevelFactory::kill();
    Updater::getInstance().removeListener(this);
}

void LevelFactoryTropical::onMainComplete() {
    LevelFactory::onMainComplete();
    auto mat = std::make_shared<plat::scene::Material>();
    mat->name = "water";
    mat->textureName = "water_texture";
    mat->repeat = true;
    // Two scrolling layers of one normal map, a Fresnel-weighted sky reflection and the run's fog.
    mat->water = plat::scene::WaterMethod{};
    mat->water->normalMap = "water_normals_new";
    mat->water->reflectance = 0.3f;
    mat->environmentMap = "tropic_water_sky";
    mat->environmentStrength = 0.8;
    mat->fog = true;
    mat->gloss = 90;
    mat->specular = 0.9;
    // 15500 by 2000 lying flat, facing up; one texture repeat per 200 world units.
    auto geom = plat::scene::Geometry::plane(15500, 2000, 25, 6);
    // The coordinates are stored as x, y pairs: 15500 / 200 = 77.5 repeats along and 2000 / 200 =
    // 10 across.
    for (size_t i = 0; i + 1 < geom->uvs.size(); i += 2) {
        geom->uvs[i] *= 77.5f;
        geom->uvs[i + 1] *= 10.0f;
    }
    _water = std::make_shared<plat::scene::Mesh>(geom, mat);
    _water->name = "tropical_water";
    _water->rotation.x = 90;
    _water->position = {7500, 0, 700};
    _water->castsShadows = false;
    _game->getGraphicsComponents().addChild(_water);
    Debug::console("createTropicalWater(): ");
    Updater::getInstance().addListener(this);
}

// The steps are fixed per call and ignore dt, so 100 calls move the first layer by 0.1 of a
// repeat. The layers move at different rates and so drift against each other.
void LevelFactoryTropical::update(double, int) {
    if (!_water || !_water->material || !_water->material->water) return;
    auto& o = _water->material->water->offsets;
    o[0][0] += 0.001;
    o[0][1] += 0.001;
    o[1][0] += 0.0007;
    o[1][1] += 0.0006;
}

double LevelFactoryTropical::normalOffset(int map, int axis) const {
    if (!_water || !_water->material || !_water->material->water || map < 0 || map > 1 || axis < 0 || axis > 1) return 0;
    return _water->material->water->offsets[map][axis];
}
