#pragma once
#include <array>
#include <deque>

#include "platform/scene/Mesh.h"
#include "util/misc/IUpdateable3.h"
#include "util/misc/Vector2D.h"

// The ribbon the vehicle draws while it has bonus time: an edge 16 units wide across the
// direction of motion is laid every 20 units, joined to the previous one by two triangles. It
// keeps at most 20 triangles, dropping the oldest pair, and each texture coordinate v ages by
// 0.03 a call until it reaches 0.96, so the picture fades along the ribbon.
class TireTrail : public plat::scene::Mesh, public IUpdateable3 {
public:
    using Vec3 = plat::scene::Vec3;
    static constexpr size_t MAX_TRIANGLES = 20;
    static constexpr double EDGE_SPACING = 20;
    static constexpr double HALF_WIDTH = 8;
    static constexpr float V_STEP = 0.03f;
    static constexpr float V_LIMIT = 0.96f;

    struct Corner {
        Vec3 at;
        float u = 0, v = 0; // v: 0 for a new edge, growing with age (the picture's top row)
    };
    using Triangle = std::array<Corner, 3>;

    explicit TireTrail(plat::scene::MaterialPtr material);

    void onTireUpdate(const Vec3& p, bool active);
    // Only counts the calls since the last laid edge.
    void update(double, int) override { ++_updatesSinceEdge; }
    // Stops the ribbon; its newest segment stays and fades.
    void clear();

    const std::deque<Triangle>& triangles() const { return _triangles; }
    const Vec3& lastPos() const { return _lastPos; }
    int updatesSinceEdge() const { return _updatesSinceEdge; }

private:
    void layEdge(const Vec3& p);
    void dropOldest();
    // Writes the triangles into the geometry the renderer draws.
    void rebuild();

    std::deque<Triangle> _triangles;
    Vec3 _edgeA, _edgeB;
    Vector2D _halfWidth{HALF_WIDTH, 0};
    int _updatesSinceEdge = 0;
    bool _lastOnFloor = false;
    Vec3 _lastPos;
    bool _vertical = true;
};
