/*
 * Makes the effect sprites and moves them on. makeParticles fills the pools up front, while trails
 * appear when an id is first reported. Each update steps the puffs, then the other effects,
 * dropping those that are finished, then the trails. Without components the objects are still made
 * and updated but join no scene.
 */
#include "game/fx/FXManager.h"

#include "dataDef/LevelData.h"
#include "game/GameSounds.h"
#include "game/GraphicsComponents.h"
#include "game/fx/Particle.h"
#include "game/fx/SnowParticle.h"
#include "game/fx/TireTrail.h"

FXManager::FXManager(GraphicsComponents* components, std::string environment)
    : _components(components), _environment(std::move(environment)) {}

FXManager::~FXManager() = default;

plat::scene::MaterialPtr FXManager::effectMaterial(const std::string& texture) {
    auto m = std::make_shared<plat::scene::Material>();
    m->name = texture;
    m->textureName = texture;
    m->alphaBlending = true;
    m->lit = false;
    m->ambient = 1;
    return m;
}

plat::scene::MaterialPtr FXManager::trailMaterialMade() {
    auto m = effectMaterial("powerup_trail");
    m->bothSides = true;
    return m;
}

void FXManager::makeParticles() {
    // The material doubles as the "already made" mark, so a second call adds no second pool.
    if (_particleMaterial) return;
    const bool arctic = _environment == LevelData::ENV_ARCTIC;
    _particleMaterial = effectMaterial(arctic ? "snow_sheet" : "dust_sheet");
    const int count = arctic ? 40 : 30;
    const double size = arctic ? 40 : 30;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<Particle>(_particleMaterial, size, TRAIL_FRAMES);
        p->position.x = PARKED_X;
        _particles.push_back(p);
        if (_components) _components->addChild(p);
    }

    // A trail update may have come first and made this material; it is then kept, so all trails
    // share one.
    if (!_trailMaterial) _trailMaterial = trailMaterialMade();
    _explosionMaterial = effectMaterial("jxr_explosion_all");

    if (arctic) {
        _snowMaterial = effectMaterial("snow_particle");
        // Flakes keep the pointer they get here. With a null camera they just drift and are never
        // moved back into view.
        const ChaseCamera* camera = _components ? _components->camera : nullptr;
        for (int i = 0; i < SNOW_FLAKES; ++i) {
            // Flakes draw from this manager's _random by reference, so it must outlive their
            // updates, and the order in which they draw decides which numbers each gets.
            auto flake = std::make_shared<SnowParticle>(_snowMaterial, 16, camera, _random);
            _effects.push_back(flake);
            if (_components) _components->addChild(flake);
        }
    }
}

void FXManager::update(double dt, int tick) {
    for (auto& p : _particles) p->update(dt, tick);
    // Walked by position: a finished effect leaves and its successor takes the same index.
    for (size_t i = 0; i < _effects.size();) {
        _effects[i]->update(dt, tick);
        if (_effects[i]->isReadyToBeRemoved()) _effects.erase(_effects.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
    for (auto& [id, trail] : _trails) trail->update(dt, tick);
}

void FXManager::spawnExplosion(const Vec3& at) {
    ++_explosions;
    _lastExplosion = at;
    GameSounds::get().playExplosion();
}

void FXManager::spawnDustParticleAt(const Vec3&) { ++_dustRequests; }

void FXManager::onVehicleTrailUpdate(int id, const Vec3& at, bool active, int) {
    // One flag for all ids: the latest call decides it.
    _trailActive = active;
    // A new id gets an empty entry here, which the block below fills before use.
    auto& trail = _trails[id];
    if (!trail) {
        if (!_trailMaterial) _trailMaterial = trailMaterialMade();
        trail = std::make_shared<TireTrail>(_trailMaterial);
        if (_components) _components->addChild(trail);
    }
    trail->onTireUpdate(at, active);
}

void FXManager::clearTrails() {
    _trailActive = false;
    // The trails stay in the map and the scene, so the same id goes on with the same mesh.
    for (auto& [id, trail] : _trails) trail->clear();
}

TireTrail* FXManager::trail(int id) const {
    // Looked up with find, since [] would leave a null entry that update would then dereference.
    auto it = _trails.find(id);
    return it == _trails.end() ? nullptr : it->second.get();
}
