/*
 * Declares the car and the state it carries from tick to tick. Motor speed and torque pass from
 * the input through damping to the joints and the chassis, while a group of tick counters decides
 * when the car is stuck. The level calls applyHeldTorque before a physics step and update for the
 * rest; forgetBodies must be called once the world no longer holds the bodies.
 */
#pragma once
#include <array>
#include <memory>

#include <box2d/box2d.h>

#include "game/level/PhysicsTag.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/vehicle/RotationMeasurement.h"
#include "dataDef/VehicleGraphicsSettings.h"
#include "game/level/vehicle/VehicleMeshBuilder.h"
#include "game/level/vehicle/VehicleSettings.h"
#include "game/level/vehicle/Wheel.h"

class Game;

// The player's car: chassis, two axle bodies and two wheels joined by sliding suspension and
// motorised wheel joints, driven by the HUD's four key flags. It is the first course object.
class Vehicle : public LevelObject, public PhysicsTag {
public:
    Vehicle(Game* game, b2World* world);
    ~Vehicle() override;

    // Tells only that the meshes exist; it is also true for a car built without a world.
    bool isReady() const { return _chassi != nullptr; }
    void update(double dt, int tick) override;
    void reset(CheckPoint* checkpoint) override;
    void moveTo(double x, double y);
    void setInteractive(bool v);
    bool isInteractive() const { return _interactive; }
    void onChassiContact();
    void addBonusTime(int ms) { _bonusTime += ms; }
    int getBonusTime() const { return _bonusTime; }
    double getFarthestXPos() const { return _farthestXPos; }
    // Valid only after the rig was built, because buildRig creates the measurement.
    RotationMeasurement& getRotationMeasurement() { return *_rotationMeasurement; }
    double speed() const;
    // Lies between -1 and 1 after an update; negative means driving forward.
    double motorSpeedPct() const { return _motorSpeed / _settings.maxMotorSpeed; }
    double motorSpeed() const { return _motorSpeed; }
    const VehicleSettings& settings() const { return _settings; }
    void forgetBodies() override;

    // The chassis torque that stays applied from step to step; the level applies it before
    // every step.
    double heldTorque() const { return _torque; }
    void applyHeldTorque();

    // The left side of the rig is the rear and the right side the front.
    b2Body* rearWheelBody() const { return _leftWheel; }
    b2Body* frontWheelBody() const { return _rightWheel; }
    b2RevoluteJoint* rearWheelJoint() const { return _leftWheelRevoluteJoint; }
    b2RevoluteJoint* frontWheelJoint() const { return _rightWheelRevoluteJoint; }
    b2PrismaticJoint* rearSuspension() const { return _leftAxlePrismaticJoint; }
    b2PrismaticJoint* frontSuspension() const { return _rightAxlePrismaticJoint; }
    Wheel& frontWheel() { return _frontWheelData; }
    Wheel& rearWheel() { return _rearWheelData; }
    const std::array<std::shared_ptr<plat::scene::Mesh>, 4>& wheelMeshes() const { return _wheels; }
    const std::shared_ptr<plat::scene::Mesh>& chassiMesh() const { return _chassi; }
    const VehicleGraphicsSettings& graphicsSettings() const { return _graphicsSettings; }
    VehicleMeshBuilder* meshBuilder() const { return _vehicleMeshBuilder.get(); }
    int numFlipsDoneNearby() const { return _numFlipsDoneNearby; }
    int ticksSinceStickFlip() const { return _ticksSinceStickFlip; }
    int ticksSinceChassiContact() const { return _ticksSinceChassiContact; }

private:
    void buildMeshes();
    void buildRig(b2World* world);
    void applyInput();
    void handleStuckCases();
    static void placeMesh(plat::scene::Mesh& m, const b2Body& b);

    Game* _game;
    VehicleSettings _settings;
    VehicleGraphicsSettings _graphicsSettings;
    std::unique_ptr<VehicleMeshBuilder> _vehicleMeshBuilder;
    std::shared_ptr<plat::scene::Mesh> _chassi;
    std::array<std::shared_ptr<plat::scene::Mesh>, 4> _wheels;
    // The bodies and joints are owned by the Box2D world, so these are plain pointers that are
    // never deleted here.
    b2Body* _leftAxle = nullptr;
    b2Body* _rightAxle = nullptr;
    b2Body* _leftWheel = nullptr;
    b2Body* _rightWheel = nullptr;
    b2RevoluteJoint* _leftWheelRevoluteJoint = nullptr;
    b2RevoluteJoint* _rightWheelRevoluteJoint = nullptr;
    b2PrismaticJoint* _leftAxlePrismaticJoint = nullptr;
    b2PrismaticJoint* _rightAxlePrismaticJoint = nullptr;
    Wheel _frontWheelData;
    Wheel _rearWheelData;
    double _motorSpeed = 0;
    // Damped and added to on each update rather than set anew, so a lean fades out gradually.
    double _torque = 0;
    bool _interactive = false;
    int _bonusTime = 0;
    // Starts far to the left so that the first update replaces it with the real position.
    double _farthestXPos = -50000;
    int _ticksSinceStickFlip = 0;
    std::unique_ptr<RotationMeasurement> _rotationMeasurement;
    // Starts above the limit of 30, so a new car does not seem to have just hit its roof.
    int _ticksSinceChassiContact = 999;
    // Ticks on the roof since the last bump or recovery; the next two counters measure the share
    // over a longer window.
    int _upsideDownCount = 0;
    int _upsideDownCountTrue = 0;
    int _upsideDownCountTotal = 0;
    int _numFlipsDoneNearby = 0;
    int _prismaticStuckCount = 0;
    int _ticksSinceLastMovementMeasure = 0;
    double _lastMovementMeasurePosX = 0;
};
