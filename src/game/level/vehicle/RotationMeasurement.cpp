/*
 * Follows the chassis angle from the tick the wheels leave the ground until they are back, summing
 * small changes so that several turns can add up. Landing turns the sum into whole turns and an
 * event; a reset in mid-air cancels the jump.
 */
#include "game/level/vehicle/RotationMeasurement.h"

#include <cmath>
#include <numbers>

#include "BrovikEventDispatcher.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/NumberConversion.h"

void RotationMeasurement::resetMeasure() {
    _totalAngleChange = 0;
    _isJumping = false;
}

int RotationMeasurement::roundTurns(double turns, double* adjusted) {
    // A nearly full turn is lifted to a full one: 0.8 becomes 1 and raises a flip, while 0.7 stays
    // 0.7 and raises none, though the returned count rounds to 1.
    if (turns > 0.75 && turns < 1) turns = 1;
    else if (turns < -0.75 && turns > -1) turns = -1;
    if (adjusted) *adjusted = turns;
    return NumberConversion::toInt(std::floor(turns + 0.5));
}

void RotationMeasurement::land() {
    if (!_isJumping) return;
    double turns = 0;
    _lastRotations = roundTurns(_totalAngleChange / (2 * std::numbers::pi), &turns);
    _isJumping = false;
    if (turns >= 1)
        BrovikEventDispatcher::onLevelObjectEvent(_vehicle, LevelObject::EVENT_FRONT_FLIP);
    else if (turns <= -1)
        BrovikEventDispatcher::onLevelObjectEvent(_vehicle, LevelObject::EVENT_BACK_FLIP);
}

void RotationMeasurement::updateOnGround(int count) {
    if (!_chassi) return;
    const bool on = count > 2;
    const double angle = _chassi->GetAngle();
    if (!on && _hadWheelsOnGround) {
        _totalAngleChange = 0;
        _startAngle = _lastAngle = angle;
        _isJumping = true;
    } else if (on && !_hadWheelsOnGround) {
        land();
    }
    if (_isJumping) {
        double change = angle - _lastAngle;
        // Takes the short way round: a step from 3.1 to -3.1 is -6.2, corrected to about 0.08.
        if (change > std::numbers::pi) change -= 2 * std::numbers::pi;
        else if (change < -std::numbers::pi) change += 2 * std::numbers::pi;
        _totalAngleChange += change;
        _lastAngle = angle;
    }
    _hadWheelsOnGround = on;
}
