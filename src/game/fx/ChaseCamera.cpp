#include "game/fx/ChaseCamera.h"

#include <cmath>

#include "game/level/objects/CheckPoint.h"
#include "util/misc/PruvGameUtil.h"

namespace {
constexpr double DEG = 3.14159265358979323846 / 180;

// A direction of the node's own frame turned into its parent's (rotation about z, then y,
// then x, as the scene applies them).
plat::scene::Vec3 turn(const plat::scene::Node& n, plat::scene::Vec3 v) {
    const double ax = n.rotation.x * DEG, ay = n.rotation.y * DEG, az = n.rotation.z * DEG;
    // x
    double y = v.y * std::cos(ax) - v.z * std::sin(ax);
    double z = v.y * std::sin(ax) + v.z * std::cos(ax);
    v.y = y, v.z = z;
    // y
    double x = v.x * std::cos(ay) + v.z * std::sin(ay);
    z = -v.x * std::sin(ay) + v.z * std::cos(ay);
    v.x = x, v.z = z;
    // z
    x = v.x * std::cos(az) - v.y * std::sin(az);
    y = v.x * std::sin(az) + v.y * std::cos(az);
    return {x, y, v.z};
}
} // namespace

ChaseCamera::ChaseCamera() : _camera(std::make_shared<plat::scene::Camera>()) {
    // Starts at the depth it settles at, so the first frames need not swing in from the side.
    _camera->position.z = -_camOffset.z;
}

void ChaseCamera::reset(CheckPoint* checkpoint) {
    if (!checkpoint) return;
    _cameraLookTarget.x = checkpoint->pos.x;
    _cameraLookTarget.y = checkpoint->pos.y;
    _camera->position.x = checkpoint->pos.x;
    _camera->position.y = checkpoint->pos.y + 100;
}

void ChaseCamera::rotateTarget(int n) {
    _rotateTarget += n;
    if (_rotateTarget < -2) _rotateTarget = 1;
    if (_rotateTarget > 2) _rotateTarget = -1;
}

plat::scene::Vec3 ChaseCamera::targetAxis() const {
    switch (_rotateTarget) {
    case -1: return turn(*_target, {1, 0, 0});  // right
    case 1: return turn(*_target, {-1, 0, 0});  // left
    case -2:
    case 2: return turn(*_target, {0, 0, 1});   // forward
    default: return turn(*_target, {0, 0, -1}); // behind
    }
}

void ChaseCamera::update(double, int) {
    if (!_target) return;
    const Vec3 p = _target->position;

    // Look ahead of a moving chassis, more the faster it goes in x.
    double ahead = 0, lift = 0;
    if (_target->name == VEHICLE_NAME && _hasLastTargetPos) {
        ahead = 40 + (p.x - _lastTargetPos.x) / 15 * 65;
        lift = 20;
    }
    _lastTargetPos = p;
    _hasLastTargetPos = true;

    _cameraLookTarget.x += 0.2 * (p.x + ahead - _cameraLookTarget.x);
    _cameraLookTarget.y += 0.15 * (p.y + lift - _cameraLookTarget.y);
    _cameraLookTarget.z += 0.15 * (p.z - _cameraLookTarget.z);

    const Vec3 axis = targetAxis();
    Vec3 desired{p.x + axis.x * _camOffset.z, p.y + axis.y * _camOffset.z, p.z + axis.z * _camOffset.z};
    desired.x += _camOffset.x + 0.75 * ahead;
    desired.y += _camOffset.y;
    if (_mouseControlStage) {
        // The pointer's distance from the stage centre, kept inside the stage.
        const Pointer m = _mouseControlStage();
        desired.x += (PruvGameUtil::limitToRange(m.x, 0, m.width) - m.width / 2) * 0.08;
        desired.y -= (PruvGameUtil::limitToRange(m.y, 0, m.height) - m.height / 2) * 0.08;
    }

    Vec3& c = _camera->position;
    const double x0 = c.x, y0 = c.y;
    c.x += 0.1 * (desired.x - c.x);
    c.z += 0.1 * (desired.z - c.z);
    c.y += 0.05 * (desired.y - c.y);
    _2dVelocity = Vector2D(c.x - x0, c.y - y0);

    _camera->lookAt = _cameraLookTarget;
}
