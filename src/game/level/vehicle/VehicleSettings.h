/*
 * Default numbers for one vehicle, kept as plain data; VehicleMeshBuilder reads the scale and
 * wheel offsets.
 */
#pragma once

// The vehicle's physical tuning; lengths follow from sizeScale.
class VehicleSettings {
public:
    double sizeScale = 0.85;
    double backwardEngine = 1.3;
    double forwardEngine = 1.3;
    double forwardLean = 55;
    double backwardLean = 55;
    double maxMotorForce = 65;
    double maxMotorSpeed = 100;
    double tireFriction = 3;
    double suspentionForce = 8.5;
    // Initialisers run in declaration order, so sizeScale must stay above these. 28 * 0.85 gives
    // 23.8; assigning sizeScale later does not recompute them.
    double carWidth = 28 * sizeScale;
    double carHeight = 3 * sizeScale;
    double axleContainerDistance = 20 * sizeScale;
    double axleContainerWidth = 2 * sizeScale;
    double axleContainerHeight = 8 * sizeScale;
    double axleContainerDepth = 5 * sizeScale;
    double axleAngle = 30;
    double wheelRadius = 12 * sizeScale;
    double wheelWidth = 27 * sizeScale;
    double wheelHeight = -22 * sizeScale;
    double wheelLength = 31 * sizeScale;
};
