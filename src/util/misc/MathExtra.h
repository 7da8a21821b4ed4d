#pragma once
#include "util/misc/Point3D.h"
#include "util/misc/Vector2D.h"

// Angle and distance helpers; 2D points are Vector2D.
class MathExtra {
public:
    static constexpr double TAU = 6.28318530717959;

    static double degreesToRads(double deg);
    static double radsToDegrees(double rad);
    static double getAngleBetweenPoints(const Vector2D& a, const Vector2D& b);
    static double getAngleFromVector(const Vector2D& p);
    static double getAngleFromVectorRads(const Vector2D& p);
    static double getDistanceBetweenPoints(const Vector2D& a, const Vector2D& b);
    // (cos r, -sin r) for r = deg in radians.
    static Vector2D getVectorByAngle(double deg);
    // p turned by deg, keeping its length.
    static Vector2D rotatePoint(const Vector2D& p, double deg);
    static double getDistanceBetweenPoints3D(const Point3D& a, const Point3D& b);
};
