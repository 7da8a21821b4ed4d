/*
 * Pairs each joint with the mesh drawn for it, from setup until the world goes.
 */
#pragma once
#include <vector>

#include "game/level/objects/LevelObject.h"

class RunRandom;

// A plank hung from two springy ropes, 300 above it, fixed to the ground.
class HangingBoard : public LevelObject {
public:
    static constexpr double ROPE_LENGTH = 300;

    // The world owns the joint, and the pointer is null after forgetBodies.
    struct Rope {
        b2DistanceJoint* joint;
        std::shared_ptr<plat::scene::Mesh> mesh;
    };

    explicit HangingBoard(RunRandom& random) : _random(random) {}

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void update(double dt, int tick) override;
    void forgetBodies() override;
    const std::vector<Rope>& ropes() const { return _joints; }

private:
    // Held by reference, so it must outlive the board.
    RunRandom& _random;
    std::vector<Rope> _joints;
};
