#include "game/level/creation/LevelFactoryTropical.h"

#include <cstdio>

#include "game/Game.h"
#include "util/misc/Updater.h"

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
    mat->environmentMap = "tropic_water_sky";
    mat->environmentStrength = 0.8;
    mat->fog = true;
    mat->specular = 0.9;
    // 15500 by 2000 lying flat, facing up; one texture repeat per 200 world units.
    auto geom = plat::scene::Geometry::plane(15500, 2000);
    for (size_t i = 0; i + 1 < geom->uvs.size(); i += 2) {
        geom->uvs[i] *= 77.5f;
        geom->uvs[i + 1] *= 10.0f;
    }
    _water = std::make_shared<plat::scene::Mesh>(geom, mat);
    _water->name = "tropical_water";
    _water->rotation.x = 90;
    _water->position = {7500, 0, 700};
    _game->getGraphicsComponents().addChild(_water);
    std::fprintf(stderr, "createTropicalWater(): \n");
    Updater::getInstance().addListener(this);
}

void LevelFactoryTropical::update(double, int) {
    _offsets[0][0] += 0.001;
    _offsets[0][1] += 0.001;
    _offsets[1][0] += 0.0007;
    _offsets[1][1] += 0.0006;
}
