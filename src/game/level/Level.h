#pragma once
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "game/level/ContactHandler.h"
#include "platform/scene/Vec3.h"

class CheckPoint;
class Game;
class LevelFactoryBase;
class LevelObject;
class Vehicle;

// The simulated side of a run: the physics world, the course objects (the vehicle first),
// one step per game tick and the returns to checkpoints.
class Level {
public:
    static constexpr double PHYS_SCALE = 0.1;
    static constexpr double PHYS_Y_MOD = -1;
    // World units to physics units: a length scales by PHYS_SCALE, a point's y also flips.
    static constexpr double toPhys(double length) { return length * PHYS_SCALE; }
    static b2Vec2 toPhys(double x, double y) {
        return b2Vec2(static_cast<float>(x * PHYS_SCALE), static_cast<float>(y * PHYS_SCALE * PHYS_Y_MOD));
    }
    // Physics units back to world units, likewise.
    static constexpr double toWorld(double length) { return length / PHYS_SCALE; }
    static plat::scene::Vec3 toWorld(const b2Vec2& p) { return {p.x / PHYS_SCALE, p.y / PHYS_SCALE * PHYS_Y_MOD, 0}; }
    static constexpr float TIME_STEP = 23.0f / 600.0f;

    explicit Level(Game* game);
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    Vehicle* getVehicle() const { return _vehicle.get(); }
    double getFactoryProgress() const;
    LevelFactoryBase* getFactory() const { return _factory.get(); }
    // The course cannot be built; getBrokenReason says why.
    bool isBroken() const;
    std::string getBrokenReason() const;
    b2World* getWorld() const { return _world.get(); }
    // A static body at the origin for joints that hang objects on the world.
    b2Body* getGroundBody();
    Game* getGame() const { return _game; }

    void update(double dt, int tick);
    void start();
    void addObject(const std::shared_ptr<LevelObject>& object);
    void resetToLatestCheckPoint();
    void resetToCheckPointByOrder(int n);
    CheckPoint* getCheckPointByOrder(int n) const;
    std::vector<LevelObject*> getLevelObjectByType(const std::string& prefix) const;
    const std::vector<std::shared_ptr<LevelObject>>& objects() const { return _objects; }
    void kill();

    // Destroys a body now, or one pass later when the world is in the middle of a step.
    void destroyBody(b2Body* body);

    // Shared by every death surface of the run: after one fires, all stay silent until a reset.
    bool deathSurfacesEnabled() const { return _deathSurfacesEnabled; }
    void setDeathSurfacesEnabled(bool on) { _deathSurfacesEnabled = on; }

private:
    void resetToCheckPoint(CheckPoint* checkpoint);
    std::vector<CheckPoint*> checkPointsByX() const;

    Game* _game;
    std::unique_ptr<b2World> _world;
    ContactHandler _contactListener;
    std::unique_ptr<LevelFactoryBase> _factory;
    std::vector<std::shared_ptr<LevelObject>> _objects;
    // Objects taken off the list stay alive until the run ends: events and contact tags may
    // still name them within the same tick.
    std::vector<std::shared_ptr<LevelObject>> _removed;
    std::shared_ptr<Vehicle> _vehicle;
    b2Body* _groundBody = nullptr;
    bool _deathSurfacesEnabled = false;
    bool _killed = false;
};
