/*
 * Computes lengths and angles from x and y on each call, as neither is stored. Setting one of them
 * rebuilds both components through cos and sin, so results carry rounding.
 */
#include "util/misc/Vector2D.h"

#include <cmath>
#include <cstdint>

#include "util/data/Formatter.h"

namespace {
// A real cut toward zero to a 32-bit integer, the way the runtime converts (out of range
// and not-a-number give 0 rather than undefined behaviour).
int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    // Finite values beyond 32 bits wrap modulo 2^32: 4294967301 gives 5.
    double m = std::fmod(v, 4294967296.0);
    // Converting a negative double to unsigned is undefined, so -3 becomes 4294967293 here and -3
    // again in the last cast.
    if (m < 0) m += 4294967296.0;
    uint32_t u = static_cast<uint32_t>(m);
    return static_cast<int32_t>(u);
}
} // namespace

double Vector2D::angle() const { return std::atan2(y, x); }

void Vector2D::setAngle(double radians) {
    // Read before x is overwritten, since length() depends on both components.
    const double len = length();
    x = std::cos(radians) * len;
    y = std::sin(radians) * len;
}

double Vector2D::angleDegrees() const { return std::atan2(y, x) * 180 / M_PI; }

void Vector2D::setAngleDegrees(double degrees) { setAngle(degrees * M_PI / 180); }

double Vector2D::length() const { return std::sqrt(x * x + y * y); }

void Vector2D::setLength(double value) {
    // A zero vector has angle 0, so setLength(5) turns it into (5, 0).
    const double a = angle();
    x = std::cos(a) * value;
    y = std::sin(a) * value;
}

Vector2D& Vector2D::reverse() {
    x = -x;
    y = -y;
    return *this;
}

double Vector2D::angleBetween(const Vector2D& a, const Vector2D& b) {
    Vector2D na = a, nb = b;
    if (!na.isNormalized()) na.normalize();
    if (!nb.isNormalized()) nb.normalize();
    // The dot product equals the cosine only for unit vectors, hence the normalised copies. The
    // angle is in radians and does not tell which side b lies on.
    return std::acos(na.dotProd(nb));
}

Vector2D& Vector2D::zero() {
    x = 0;
    y = 0;
    return *this;
}

Vector2D& Vector2D::normalize() {
    const double len = length();
    if (len == 0) {
        // Dividing by a zero length would make both components NaN.
        x = 1;
        return *this;
    }
    x /= len;
    y /= len;
    return *this;
}

Vector2D& Vector2D::truncate(double max) {
    // Only shortens: (3, 4) with max 2.5 becomes about (1.5, 2), while with max 10 it is
    // unchanged.
    if (length() > max) setLength(max);
    return *this;
}

double Vector2D::dist(const Vector2D& v) const { return std::sqrt(distSQ(v)); }

double Vector2D::distSQ(const Vector2D& v) const { return distSQ2(v.x, v.y); }

double Vector2D::distSQ2(double px, double py) const {
    const double dx = px - x, dy = py - y;
    return dx * dx + dy * dy;
}

std::string Vector2D::toString() const {
    return "[Vector2D (x:" + Formatter::numberToText(x) + ", y:" + Formatter::numberToText(y) + ")]";
}

Vector2D& Vector2D::roundToPrecision(int n) {
    const int32_t f = toInt32(std::pow(10, n));
    // A negative n gives a factor below 1, which cuts to 0; returning here avoids dividing by it.
    if (f == 0) return *this;
    // For n = 2, 1.239 becomes 123.9, then 123, then 1.23.
    x = static_cast<double>(toInt32(x * f)) / f;
    y = static_cast<double>(toInt32(y * f)) / f;
    return *this;
}

Vector2D& Vector2D::roundToInts() {
    x = toInt32(x);
    y = toInt32(y);
    return *this;
}
