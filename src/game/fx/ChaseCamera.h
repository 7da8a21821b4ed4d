#pragma once
#include <memory>

#include "platform/scene/Camera.h"

class CheckPoint;

// The run's camera: follows the vehicle's chassis from the side and jumps to a checkpoint at
// a reset.
class ChaseCamera {
public:
    ChaseCamera();

    std::shared_ptr<plat::scene::Camera> camera() const { return _camera; }
    void setCamTarget(std::shared_ptr<plat::scene::Node> target) { _target = std::move(target); }
    const std::shared_ptr<plat::scene::Node>& target() const { return _target; }
    void reset(CheckPoint* checkpoint);
    void update();

private:
    std::shared_ptr<plat::scene::Camera> _camera;
    std::shared_ptr<plat::scene::Node> _target;
    plat::scene::Vec3 _camOffset{-50, 30, 250};
};
