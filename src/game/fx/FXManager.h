#pragma once
#include <string>

#include "platform/scene/Vec3.h"
#include "util/misc/IUpdateable3.h"

class GraphicsComponents;

// The run's effects. The explosion is a sound; particles, snow and the bonus trail are drawn
// by the effect set, which keeps here only what the run reads back.
class FXManager : public IUpdateable3 {
public:
    using Vec3 = plat::scene::Vec3;

    FXManager(GraphicsComponents* components, std::string environment);

    void makeParticles() {}
    void update(double, int) override {}
    void spawnExplosion(const Vec3& at);
    void spawnDustParticleAt(const Vec3& at);
    // One call per tick for the trail with that id; active while the vehicle has bonus time.
    void onVehicleTrailUpdate(int id, const Vec3& at, bool active, int tick);
    void clearTrails();

    int explosionsSpawned() const { return _explosions; }
    const Vec3& lastExplosion() const { return _lastExplosion; }
    int dustSpawned() const { return _dust; }
    bool trailActive() const { return _trailActive; }

private:
    GraphicsComponents* _components;
    std::string _environment;
    int _explosions = 0;
    int _dust = 0;
    Vec3 _lastExplosion;
    bool _trailActive = false;
};
