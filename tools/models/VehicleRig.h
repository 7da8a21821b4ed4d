#pragma once
// Where the game puts the player's wheels, in the chassis model's own units. The game scales
// the chassis and every wheel by the vehicle's size scale (0.85) and places wheel meshes at
// (+-26.35, -18.7, +-22.95) before that scale (its wheel length, height and width offsets).
namespace rig {
constexpr double kWheelAlong = 26.35;
constexpr double kWheelDown = -18.7;
constexpr double kWheelAcross = 22.95;
// The wheel bodies have radius 10.2 in the world, 12 before the size scale.
constexpr double kTireRadius = 12.0;
constexpr double kTireHalfWidth = 7.0;
// The chassis body is a hexagon 2 x 23.8 long and 2 x 12.75 high in the world, that is
// 56 x 30 before the size scale, about the chassis origin.
constexpr double kBodyHalfLength = 28.0;
constexpr double kBodyHalfHeight = 15.0;
} // namespace rig
