/*
 * Runs one course: it owns the physics world and the course objects, and steps both. The
 * constructor sets up the world, then the factory and the vehicle, and only then starts loading.
 * Each update steps the physics first, so objects and the pickup and goal tests see the new
 * positions. The ways back to a checkpoint each choose one and end in resetToCheckPoint, which
 * resets every listed object. kill ends it all once; after that update does nothing.
 */
#include "game/level/Level.h"

#include <algorithm>

#include "Config.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "game/IGameHud.h"
#include "game/fx/ChaseCamera.h"
#include "game/level/creation/LevelFactory.h"
#include "game/level/creation/LevelFactoryTropical.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/objects/Goal.h"
#include "game/level/pickups/Pickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/Updater.h"

Level::Level(Game* game) : _game(game) {
    _world = std::make_unique<b2World>(b2Vec2(0, 10));
    _world->SetAllowSleeping(true);
    _world->SetContactListener(&_contactListener);
    const LevelData* data = game->getLevelData().get();
    // Missing level data falls through to the plain factory.
    if (data && data->environment == LevelData::ENV_TROPICAL)
        _factory = std::make_unique<LevelFactoryTropical>(game, this);
    else
        _factory = std::make_unique<LevelFactory>(game, this);
    _vehicle = _factory->createVehicle();
    // Added before loading starts, so whatever loading adds comes after the vehicle in the list
    // and is updated after it.
    addObject(_vehicle);
    _factory->startLoading();
}

Level::~Level() { kill(); }

double Level::getFactoryProgress() const { return _factory ? _factory->getFactoryProgress() : 0; }
bool Level::isBroken() const { return _factory && _factory->isBroken(); }
std::string Level::getBrokenReason() const { return _factory ? _factory->getBrokenReason() : std::string(); }

b2Body* Level::getGroundBody() {
    // Made on first request and then shared; a default definition gives a static body at the
    // origin.
    if (!_groundBody && _world) {
        b2BodyDef def;
        _groundBody = _world->CreateBody(&def);
    }
    return _groundBody;
}

void Level::update(double dt, int tick) {
    if (!_world) return;
    // The vehicle's held torque lasts from step to step; the engine clears applied forces.
    if (_vehicle) _vehicle->applyHeldTorque();
    // simulationSpeed stretches the step rather than adding steps: at 2, one call covers twice the
    // time.
    _world->Step(static_cast<float>(TIME_STEP * Config::simulationSpeed), 8, 8);
    // The size is read again each round, so an object added during the pass gets its turn in the
    // same pass.
    for (size_t i = 0; i < _objects.size();) {
        std::shared_ptr<LevelObject> obj = _objects[i]; // keeps it alive through its own turn
        obj->update(dt, tick);
        if (auto* p = dynamic_cast<Pickup*>(obj.get())) {
            if (_vehicle) p->testAgainstVehicle(*_vehicle);
        } else if (auto* g = dynamic_cast<Goal*>(obj.get())) {
            if (_vehicle) g->testAgainstVehicle(*_vehicle);
        }
        if (_killed) return; // a listener ended the run from inside the pass
        if (obj->readyToBeRemoved) {
            // Kept instead of freed, so kill can still make it forget its bodies.
            _removed.push_back(obj);
            _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::vector<CheckPoint*> Level::checkPointsByX() const {
    std::vector<CheckPoint*> cps;
    for (auto& o : _objects)
        if (auto* c = dynamic_cast<CheckPoint*>(o.get())) cps.push_back(c);
    // Stable: on equal x the first in list order comes first.
    std::stable_sort(cps.begin(), cps.end(), [](const CheckPoint* a, const CheckPoint* b) { return a->pos.x < b->pos.x; });
    return cps;
}

void Level::start() {
    CheckPoint* best = nullptr;
    for (auto& o : _objects) {
        auto* c = dynamic_cast<CheckPoint*>(o.get());
        // The leftmost checkpoint below the limit wins; on equal x the first in the list stays.
        if (c && c->pos.x < 50000 && (!best || c->pos.x < best->pos.x)) best = c;
    }
    if (best) resetToCheckPoint(best);
}

void Level::resetToLatestCheckPoint() {
    if (_killed || !_vehicle) return;
    const double f = _vehicle->getFarthestXPos();
    CheckPoint* best = nullptr;
    for (auto& o : _objects) {
        auto* c = dynamic_cast<CheckPoint*>(o.get());
        // Strictly behind the farthest point reached: with checkpoints at 0, 500 and 900, a
        // farthest x of 700 picks 500, but exactly 500 still picks 0.
        if (c && c->pos.x < f && c->pos.x > -50000 && (!best || c->pos.x > best->pos.x)) best = c;
    }
    // With none passed yet, the leftmost checkpoint serves; if the course has none at all, nothing
    // is reset.
    if (best)
        resetToCheckPoint(best);
    else
        resetToCheckPointByOrder(0);
    if (_game && _game->hud()) _game->hud()->hideStuckMsg();
}

void Level::resetToCheckPointByOrder(int n) {
    if (CheckPoint* c = getCheckPointByOrder(n)) resetToCheckPoint(c);
}

CheckPoint* Level::getCheckPointByOrder(int n) const {
    std::vector<CheckPoint*> cps = checkPointsByX();
    // The negative test comes first, as the cast would turn -1 into a huge index.
    if (n < 0 || static_cast<size_t>(n) >= cps.size()) return nullptr;
    return cps[static_cast<size_t>(n)];
}

void Level::resetToCheckPoint(CheckPoint* checkpoint) {
    // Walked by index, so an object added from within a reset cannot invalidate the loop.
    for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->reset(checkpoint);
    if (_game && _game->getCamera()) _game->getCamera()->reset(checkpoint);
    // A reset after the start signal always hands control back; during the countdown it waits.
    if (_game && _game->getTimeUntilStart() <= 0) _game->setInteractive(true);
}

void Level::addObject(const std::shared_ptr<LevelObject>& object) {
    if (!object) return;
    _objects.push_back(object);
    object->setLevel(this);
    // Only a mesh that exists by now joins the scene here.
    if (object->mesh && _game) _game->getGraphicsComponents().addChild(object->mesh);
}

std::vector<LevelObject*> Level::getLevelObjectByType(const std::string& prefix) const {
    std::vector<LevelObject*> out;
    // An empty prefix matches every object. The pointers are borrowed from the list.
    for (auto& o : _objects)
        if (o->nameID().starts_with(prefix)) out.push_back(o.get());
    return out;
}

void Level::destroyBody(b2Body* body) {
    if (!body || !_world || _killed) return;
    // Box2D does not allow a body to be destroyed during a step, which is when contact callbacks
    // arrive, so the call is put off.
    if (_world->IsLocked()) {
        // Booked under this level: the run's teardown cancels it with the world.
        Updater::getInstance().delayedCall([this, body] {
            if (_world && !_killed) _world->DestroyBody(body);
        }, 1, this);
    } else {
        _world->DestroyBody(body);
    }
}

void Level::kill() {
    if (_killed) return;
    // Set before the teardown, so a nested kill or destroyBody returns at once.
    _killed = true;
    Updater::getInstance().removeDelayedCalls(this);
    if (_factory) _factory->kill();
    if (_world) _world->SetContactListener(nullptr);
    // Bodies go with the world; objects must not reach for them afterwards.
    for (auto* list : {&_objects, &_removed})
        for (auto& o : *list) o->forgetBodies();
    // The object list itself is left in place, because update may be in the middle of walking it
    // when a listener ends the run.
    _world.reset();
    _groundBody = nullptr;
    _factory.reset();
}
