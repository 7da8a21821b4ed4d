#pragma once
#include <box2d/box2d.h>

class Vehicle;

// Adds up how far the chassis turns in the air and, at a landing on both wheels, raises a
// flip of whole turns.
class RotationMeasurement {
public:
    RotationMeasurement(Vehicle* vehicle, b2Body* chassis) : _vehicle(vehicle), _chassi(chassis) {}

    void updateOnGround(int count);
    bool hadWheelsOnGround() const { return _hadWheelsOnGround; }
    int getLastRotations() const { return _lastRotations; }
    void resetMeasure();
    bool isJumping() const { return _isJumping; }
    double totalAngleChange() const { return _totalAngleChange; }
    // The world is gone.
    void forgetBody() { _chassi = nullptr; }

    // Whole turns raised for a measured turn count: the rounding and the event threshold.
    static int roundTurns(double turns, double* adjusted = nullptr);

private:
    void land();

    Vehicle* _vehicle;
    b2Body* _chassi;
    bool _hadWheelsOnGround = false;
    bool _isJumping = false;
    double _startAngle = 0;
    double _lastAngle = 0;
    double _totalAngleChange = 0;
    int _lastRotations = 0;
};
