#pragma once
#include <memory>
#include <vector>

#include "game/level/PhysicsTag.h"
#include "platform/scene/Mesh.h"

// The record a wheel body carries: whether it touches the ground now, and whether it touched
// it since the vehicle last looked (so a touch shorter than a tick is still seen).
class Wheel : public PhysicsTag {
public:
    Wheel() : PhysicsTag(Kind::Wheel) {}

    bool isOnGround = false;
    bool wasOnGround = false;

    void addMesh(const std::shared_ptr<plat::scene::Mesh>& m) { meshes_.push_back(m); }

private:
    std::vector<std::shared_ptr<plat::scene::Mesh>> meshes_;
};
