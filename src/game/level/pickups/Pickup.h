#pragma once
#include <memory>

#include "game/level/objects/LevelObject.h"
#include "platform/scene/Billboard.h"
#include "platform/scene/Scene.h"

class Vehicle;

// A collectable item: a camera-facing picture in the plane z = 0, collected when the vehicle
// comes closer than 40 world units; gone for the rest of the run.
class Pickup : public LevelObject {
public:
    static constexpr double SIZE = 35;

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void setScene(plat::scene::Scene& scene);
    void testAgainstVehicle(const Vehicle& vehicle);
    void kill() override;

    const std::shared_ptr<plat::scene::Billboard>& billboard() const { return _billboard; }

private:
    std::shared_ptr<plat::scene::Billboard> _billboard;
};
