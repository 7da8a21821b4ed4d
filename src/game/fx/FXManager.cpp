#include "game/fx/FXManager.h"

#include "game/GameSounds.h"

FXManager::FXManager(GraphicsComponents* components, std::string environment)
    : _components(components), _environment(std::move(environment)) {}

void FXManager::spawnExplosion(const Vec3& at) {
    ++_explosions;
    _lastExplosion = at;
    GameSounds::get().playExplosion();
}

void FXManager::spawnDustParticleAt(const Vec3&) { ++_dust; }

void FXManager::onVehicleTrailUpdate(int, const Vec3&, bool active, int) { _trailActive = active; }

void FXManager::clearTrails() { _trailActive = false; }
