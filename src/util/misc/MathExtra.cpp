/*
 * Stateless angle and distance formulas; angles are in degrees unless a name says rads.
 */
#include "util/misc/MathExtra.h"

#include <cmath>

double MathExtra::degreesToRads(double deg) { return deg * (M_PI / 180); }

double MathExtra::radsToDegrees(double rad) { return rad * (180 / M_PI); }

double MathExtra::getAngleBetweenPoints(const Vector2D& a, const Vector2D& b) {
    // atan2 takes the two differences separately, so a vertical line needs no special case: (0, 0)
    // to (0, 5) gives 90. Results lie between -180 and 180.
    return std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
}

double MathExtra::getAngleFromVector(const Vector2D& p) { return std::atan2(p.y, p.x) * 180 / M_PI; }

double MathExtra::getAngleFromVectorRads(const Vector2D& p) { return std::atan2(p.y, p.x); }

double MathExtra::getDistanceBetweenPoints(const Vector2D& a, const Vector2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

Vector2D MathExtra::getVectorByAngle(double deg) {
    const double r = degreesToRads(deg);
    // The sine is negated, so 90 gives (0, -1) up to rounding.
    return Vector2D(std::cos(r), -std::sin(r));
}

Vector2D MathExtra::rotatePoint(const Vector2D& p, double deg) {
    Vector2D v = getVectorByAngle(getAngleFromVector(p) + deg);
    v.setLength(p.length());
    return v;
}

double MathExtra::getDistanceBetweenPoints3D(const Point3D& a, const Point3D& b) {
    // A Point3D coordinate that was never set is NaN and makes the whole distance NaN.
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
