/*
 * Holds two public doubles with vector arithmetic on them. Methods that return a reference change
 * the object itself and can be chained, while add, subtract, multiply, divide and perp leave it
 * alone and return a new vector. Angles start at the positive x axis and are in radians unless the
 * name says degrees.
 */
#pragma once
#include <string>

// A 2D vector (also the 2D point record of MathExtra).
class Vector2D {
public:
    // Not explicit, so a lone number converts to a vector with y = 0.
    Vector2D(double x = 0, double y = 0) : x(x), y(y) {}
    double x;
    double y;

    double angle() const;
    // Keeps the length.
    void setAngle(double radians);
    double angleDegrees() const;
    void setAngleDegrees(double degrees);
    double length() const;
    // Keeps the angle.
    void setLength(double value);
    double lengthSQ() const { return x * x + y * y; }
    Vector2D& reverse();

    static double angleBetween(const Vector2D& a, const Vector2D& b);
    Vector2D toPoint() const { return Vector2D(x, y); }
    Vector2D clone() const { return Vector2D(x, y); }
    bool isZero() const { return x == 0 && y == 0; }
    Vector2D& zero();
    // A zero vector becomes (1, 0).
    Vector2D& normalize();
    Vector2D& truncate(double max);
    // An exact comparison: rounding can leave a vector just normalised slightly off 1, and this
    // then returns false.
    bool isNormalized() const { return length() == 1.0; }
    double dotProd(const Vector2D& v) const { return x * v.x + y * v.y; }
    double crossProd(const Vector2D& v) const { return x * v.y - y * v.x; }
    Vector2D perp() const { return Vector2D(-y, x); }
    // The tested value equals crossProd(v). (1, 0) against (0, 1) gives 1, the reverse gives -1,
    // and parallel vectors give 1.
    int sign(const Vector2D& v) const { return perp().dotProd(v) < 0 ? -1 : 1; }
    double dist(const Vector2D& v) const;
    double distSQ(const Vector2D& v) const;
    double distSQ2(double px, double py) const;
    Vector2D add(const Vector2D& v) const { return Vector2D(x + v.x, y + v.y); }
    Vector2D subtract(const Vector2D& v) const { return Vector2D(x - v.x, y - v.y); }
    Vector2D multiply(double n) const { return Vector2D(x * n, y * n); }
    Vector2D divide(double n) const { return Vector2D(x / n, y / n); }
    bool equals(const Vector2D& v) const { return x == v.x && y == v.y; }
    std::string toString() const;
    // Cuts each component toward zero to n decimal places.
    Vector2D& roundToPrecision(int n);
    Vector2D& roundToInts();
};
