// The player's vehicle (two bodies, one tyre) and the ghost that replays a recorded run.
#include "BoxProjection.h"
#include "ModelDefinitions.h"
#include "Solids.h"
#include "VehicleRig.h"

#include <cmath>

namespace models {
namespace {
constexpr double kPi = 3.14159265358979323846;

// A gear-like ring of tread blocks about the z axis.
std::vector<glm::dvec3> treadRing(double z, double scale) {
    const int blocks = 18;
    const double frac[4] = {0.0, 0.1, 0.45, 0.55};
    const double radius[4] = {11.0, 12.0, 12.0, 11.0};
    std::vector<glm::dvec3> ring;
    for (int b = 0; b < blocks; ++b)
        for (int j = 0; j < 4; ++j) {
            double a = 2.0 * kPi * (b + frac[j]) / blocks;
            double r = radius[j] * scale;
            ring.emplace_back(r * std::cos(a), r * std::sin(a), z);
        }
    return ring;
}

// Flared arches over both wheels on both sides: they clear the tyre by 3 all round.
ModelMesh wheelArches() {
    ModelMesh m;
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            double z0 = sz > 0 ? 12.5 : -31.0, z1 = sz > 0 ? 31.0 : -12.5;
            m.append(Solids::archZ(sx * rig::kWheelAlong, rig::kWheelDown, rig::kTireRadius + 3.0,
                                   rig::kTireRadius + 4.8, 25.0, 155.0, 8, z0, z1));
        }
    return m;
}

// The ladder frame under the body, between the wheels.
ModelMesh frame() { return Solids::box({-24.0, -12.0, -8.0}, {24.0, -6.0, 8.0}); }

ModelMesh brovikBody() {
    ModelMesh m;
    // Lower body: bonnet at the front (+x), load bed at the back.
    m.append(Solids::prism({{-31, -6}, {31, -6}, {32.5, -2}, {31, 3}, {11, 5}, {-31, 5}}, -14.5, 14.5));
    // Cab with a raked windscreen; its roof is the top of the chassis hexagon.
    m.append(Solids::prism({{-13, 4}, {11, 4}, {3, rig::kBodyHalfHeight}, {-10, rig::kBodyHalfHeight}}, -12.5, 12.5));
    for (double s : {-1.0, 1.0}) {
        m.append(Solids::box({-31.0, 5.0, s > 0 ? 12.5 : -14.5}, {-13.0, 7.0, s > 0 ? 14.5 : -12.5}));  // bed rails
        m.append(Solids::box({-16.0, 4.0, s > 0 ? 9.0 : -11.5}, {-13.5, 19.0, s > 0 ? 11.5 : -9.0}));  // stacks
    }
    m.append(Solids::box({-31.0, 5.0, -12.5}, {-29.5, 7.0, 12.5}));  // tailgate
    m.append(Solids::box({30.0, -9.0, -15.0}, {33.5, -4.0, 15.0}));  // bumpers
    m.append(Solids::box({-33.5, -9.0, -15.0}, {-30.0, -4.0, 15.0}));
    m.append(Solids::box({-7.0, 15.0, -9.0}, {1.0, 16.5, 9.0}));  // roof light bar
    m.append(frame());
    m.append(wheelArches());
    return m;
}

// The painted views of the chassis pictures span these boxes (fixed, so that small changes
// to the shapes do not move the paint).
BoxProjection brovikLayout() { return BoxProjection({-41.6, -12.4, -31.0}, {41.6, 19.0, 31.0}); }
BoxProjection beetleLayout() { return BoxProjection({-41.6, -12.4, -31.0}, {41.6, 15.0, 31.0}); }

// A tyre standing in the x-y plane, axis along z, centred: the simple form the ghost uses.
ModelMesh plainTire(double x, double y, double z) {
    return Solids::cylinderZ(x, y, rig::kTireRadius, z - rig::kTireHalfWidth, z + rig::kTireHalfWidth, 14);
}
} // namespace

// Wheel bodies have radius 10.2 in the world and wheel meshes are scaled by 0.85: radius 12,
// 14 wide, axis along z, centred. The tyre is the same on both faces, so the wheels the game
// turns round to face outwards look alike. Pictures "<body>_tire_<paint>": the side wall and
// rim as a disc in the top-left three quarters square, the tread round the bottom quarter
// (u once round, v across the tread).
ModelMesh monsterTire() {
    const double h = rig::kTireHalfWidth;
    UvRect wall{0.0, 0.25, 0.75, 1.0}, tread{0.0, 0.0, 1.0, 0.25};
    ModelMesh m = Solids::loft({treadRing(-h, 0.88), treadRing(-h + 1.4, 1.0), treadRing(h - 1.4, 1.0),
                                treadRing(h, 0.88)},
                               true, [&](int k, int i, int n) { return tread.at(static_cast<double>(i) / n, k / 3.0); });
    ModelMesh rim = Solids::cylinderZ(0.0, 0.0, 6.5, -h - 0.4, h + 0.4, 12);
    rim.append(Solids::cylinderZ(0.0, 0.0, 2.5, -h - 0.8, h + 0.8, 8));  // hub
    auto wallUv = [&](const glm::dvec3& p, const glm::dvec3&) {
        return wall.at(0.5 + 0.5 * p.x / rig::kTireRadius, 0.5 + 0.5 * p.y / rig::kTireRadius);
    };
    m.mapUv(wallUv, 0.0, [](const glm::dvec3&, const glm::dvec3& n) { return std::fabs(n.z) > 0.7; });
    rim.mapUv(wallUv);
    m.append(rim);
    return m;
}

// Body "brovik": a pickup on a monster-truck frame. The chassis origin is the centre of the
// chassis body (56 long, 30 high before the 0.85 scale); the body stays inboard of the tyres,
// which sit outside it at the wheel places. Pictures "brovik_chassi_<paint>": the usual
// three views of x -41.6..41.6, y -12.4..19, z -31..31.
ModelMesh monsterChassi() {
    ModelMesh m = brovikBody();
    m.mapUv(brovikLayout().function());
    return m;
}

// Body "classic": a rounded beetle on the same frame, arches and wheel places.
// Pictures "beetle_chassi_<paint>": the usual three views of x -41.6..41.6, y -12.4..15,
// z -31..31.
ModelMesh monsterBeetleChassi() {
    struct Section { double x, top, halfWidth; };
    const Section sections[] = {{-31.0, -1.0, 11.0}, {-29.5, 4.0, 13.0}, {-25.0, 9.0, 14.0}, {-17.0, 13.5, 14.5},
                                {-8.0, 15.0, 14.5},  {0.0, 14.5, 14.5},  {6.0, 11.0, 14.5},  {11.0, 6.5, 14.0},
                                {20.0, 4.5, 13.5},   {28.0, 2.5, 12.0},  {31.5, -1.0, 9.0}};
    const double bottom = -6.0;
    std::vector<std::vector<glm::dvec3>> rings;
    for (const auto& s : sections) {
        double shoulder = std::min(s.top - 0.5, 2.0);
        double upper = shoulder + 0.6 * (s.top - shoulder);
        double w = s.halfWidth;
        rings.push_back({{s.x, bottom, w}, {s.x, shoulder, w}, {s.x, upper, 0.82 * w}, {s.x, s.top, 0.45 * w},
                         {s.x, s.top, -0.45 * w}, {s.x, upper, -0.82 * w}, {s.x, shoulder, -w}, {s.x, bottom, -w}});
    }
    ModelMesh m = Solids::loft(rings);
    m.append(Solids::box({30.5, -7.0, -13.0}, {33.0, -5.0, 13.0}));  // bumpers
    m.append(Solids::box({-33.0, -7.0, -13.0}, {-30.5, -5.0, 13.0}));
    m.append(Solids::box({-13.0, -7.5, -15.5}, {11.0, -5.5, 15.5}));  // running boards
    m.append(frame());
    m.append(wheelArches());
    m.mapUv(beetleLayout().function());
    return m;
}

// The ghost replays the chassis pose and is scaled by 0.85 like the chassis: the "brovik"
// body with its four tyres at the wheel places, in one piece. It is drawn in one
// translucent colour; its texture coordinates are the usual three views.
ModelMesh ghostBrovik() {
    ModelMesh m = brovikBody();
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0})
            m.append(plainTire(sx * rig::kWheelAlong, rig::kWheelDown, sz * rig::kWheelAcross));
    m.mapUv(BoxProjection(m.bounds()).function());
    return m;
}
} // namespace models
