/*
 * Places a billboard for the item and tests its distance to the vehicle. Setup must run before
 * setScene, which adds nothing while there is no billboard.
 */
#include "game/level/pickups/Pickup.h"

#include "BrovikEventDispatcher.h"
#include "game/MaterialLibrary.h"
#include "game/level/vehicle/Vehicle.h"

void Pickup::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    // p is a reference, so the caller's vector is flattened too.
    p.z = 0;
    LevelObject::setup(p, rot, size, world, factory);
    _billboard = std::make_shared<plat::scene::Billboard>(MaterialLibrary::getUnlitMaterial("pickup"), SIZE, SIZE);
    _billboard->position = {p.x, p.y, 0};
}

void Pickup::setScene(plat::scene::Scene& scene) {
    if (_billboard) scene.addChild(_billboard);
}

void Pickup::testAgainstVehicle(const Vehicle& vehicle) {
    if (readyToBeRemoved) return;
    // Compares squares to avoid a root: 1600 is 40 * 40.
    if ((pos - vehicle.pos).lengthSquared() < 1600) {
        BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_PICKUP);
        kill();
    }
}

void Pickup::kill() {
    LevelObject::kill();
    if (_billboard) _billboard->removeFromParent();
}
