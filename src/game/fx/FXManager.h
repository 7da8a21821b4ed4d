#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/fx/FxRandom.h"
#include "platform/scene/Material.h"
#include "platform/scene/Vec3.h"
#include "util/misc/IUpdateable3.h"

class GraphicsComponents;
class IFX;
class Particle;
class TireTrail;
class Vehicle;

// The run's effects: a pool of puffs from a picture strip (dust, or snow spray on arctic
// courses), the falling snow of arctic courses, the ribbon trail the vehicle draws while it
// has bonus time, and the explosion, which is a sound. The puffs are made and parked off the
// course, and nothing places them: the wheels' dust requests are answered with nothing.
// Updated by the run once per frame, paused or not.
class FXManager : public IUpdateable3 {
public:
    using Vec3 = plat::scene::Vec3;
    static constexpr int TRAIL_FRAMES = 4;
    static constexpr int SNOW_FLAKES = 32;
    static constexpr double PARKED_X = -1000; // where the pool's puffs stay

    FXManager(GraphicsComponents* components, std::string environment);
    ~FXManager() override;

    // Makes the pools and the materials and adds the sprites to the scene; once per run.
    void makeParticles();
    void update(double dt, int tick) override;
    void spawnExplosion(const Vec3& at);
    // Places nothing: the pool stays where it was made. Only counted.
    void spawnDustParticleAt(const Vec3& at);
    // One call per tick for the trail with that id (made on first use); active while the
    // vehicle has bonus time.
    void onVehicleTrailUpdate(int id, const Vec3& at, bool active, int tick);
    void clearTrails();
    void onTireUpdate(int, const Vec3&, bool, int) {}
    void setVehicle(Vehicle* vehicle) { _vehicle = vehicle; }

    int explosionsSpawned() const { return _explosions; }
    const Vec3& lastExplosion() const { return _lastExplosion; }
    int dustRequests() const { return _dustRequests; }
    bool trailActive() const { return _trailActive; }
    const std::vector<std::shared_ptr<Particle>>& particles() const { return _particles; }
    const std::vector<std::shared_ptr<IFX>>& effects() const { return _effects; }
    TireTrail* trail(int id) const;
    const plat::scene::MaterialPtr& particleMaterial() const { return _particleMaterial; }
    const plat::scene::MaterialPtr& trailMaterial() const { return _trailMaterial; }
    const plat::scene::MaterialPtr& explosionMaterial() const { return _explosionMaterial; }
    const plat::scene::MaterialPtr& snowMaterial() const { return _snowMaterial; }

private:
    static plat::scene::MaterialPtr effectMaterial(const std::string& texture);
    static plat::scene::MaterialPtr trailMaterialMade();

    GraphicsComponents* _components;
    std::string _environment;
    Vehicle* _vehicle = nullptr;
    FxRandom _random;
    std::vector<std::shared_ptr<Particle>> _particles;
    int _dustRequests = 0;
    std::vector<std::shared_ptr<IFX>> _effects;
    std::map<int, std::shared_ptr<TireTrail>> _trails;
    plat::scene::MaterialPtr _particleMaterial, _trailMaterial, _explosionMaterial, _snowMaterial;
    int _explosions = 0;
    Vec3 _lastExplosion;
    bool _trailActive = false;
};
