#pragma once
#include <functional>
#include <memory>

#include "platform/scene/Camera.h"
#include "util/misc/Vector2D.h"
#include "util/misc/IUpdateable3.h"

class CheckPoint;

// The run's camera: follows the vehicle's chassis from the side with eased motion, looks
// ahead in the direction of travel and jumps to a checkpoint at a reset.
class ChaseCamera : public IUpdateable3 {
public:
    using Vec3 = plat::scene::Vec3;
    // The pointer's place on the stage and the stage's size, for the optional tilt.
    struct Pointer {
        double x = 0, y = 0, width = 0, height = 0;
    };

    // The chassis mesh's name: only it gets the look-ahead and the lift.
    static constexpr const char* VEHICLE_NAME = "vehicle_chassi";

    ChaseCamera();

    std::shared_ptr<plat::scene::Camera> camera() const { return _camera; }
    const Vec3& position() const { return _camera->position; }
    const Vec3& lookTarget() const { return _cameraLookTarget; }

    void setCamTarget(std::shared_ptr<plat::scene::Node> target) { _target = std::move(target); }
    const std::shared_ptr<plat::scene::Node>& target() const { return _target; }
    // Look target and camera to the checkpoint's x and y (the camera 100 higher); depths and
    // the remembered target position stay.
    void reset(CheckPoint* checkpoint);
    // One eased step; the arguments are not used.
    void update(double dt = 0, int tick = 0) override;
    // The camera's movement in x and y during its last update.
    const Vector2D& get2dVelocity() const { return _2dVelocity; }

    // Which axis of the target the camera sits on: 0 behind, -1 right, 1 left, -2 and 2 in
    // front; wraps below -2 to 1 and above 2 to -1.
    void rotateTarget(int n);
    int rotateSelector() const { return _rotateTarget; }
    void setCameraOffset(const Vec3& v) { _camOffset = v; }
    const Vec3& cameraOffset() const { return _camOffset; }
    // Tilts the camera after the pointer; an empty source turns the tilt off.
    void enableMouseTiltControl(std::function<Pointer()> pointer) { _mouseControlStage = std::move(pointer); }
    void onKey(int) {}

private:
    Vec3 targetAxis() const;

    std::shared_ptr<plat::scene::Camera> _camera;
    Vec3 _cameraLookTarget;
    int _rotateTarget = 0;
    std::shared_ptr<plat::scene::Node> _target;
    Vector2D _2dVelocity;
    Vec3 _camOffset{-50, 30, 250};
    std::function<Pointer()> _mouseControlStage;
    bool _hasLastTargetPos = false;
    Vec3 _lastTargetPos;
};
