#pragma once

namespace plat::scene {

// A point or direction in scene units.
struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    bool operator==(const Vec3&) const = default;
    double lengthSquared() const { return x * x + y * y + z * z; }
};

} // namespace plat::scene
