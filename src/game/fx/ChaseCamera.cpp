#include "game/fx/ChaseCamera.h"

#include "game/level/objects/CheckPoint.h"

ChaseCamera::ChaseCamera() : _camera(std::make_shared<plat::scene::Camera>()) {}

void ChaseCamera::reset(CheckPoint* checkpoint) {
    if (!checkpoint) return;
    _camera->position.x = checkpoint->pos.x;
    _camera->position.y = checkpoint->pos.y + 100;
}

void ChaseCamera::update() {
    if (!_target) return;
    // Eases towards a point beside the target; the effect set refines the motion.
    const auto& t = _target->position;
    auto& p = _camera->position;
    p.x += (t.x + _camOffset.x - p.x) * 0.2;
    p.y += (t.y + _camOffset.y - p.y) * 0.2;
    p.z = t.z - _camOffset.z;
    _camera->lookAt = t;
}
