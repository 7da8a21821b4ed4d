/*
 * Turns a built level into a row of ground heights, one per STEP along x, and answers the
 * autopilot's questions about it. fromLevel collects outlines from the physics bodies,
 * fromPolygons sizes the row and addPolygon raises each sample to the highest polygon above it.
 * Checkpoints, goal and deadly spans are then added from the level's object list. Slope and flight
 * queries go through heightAt, so NO_GROUND marks gaps for all of them. The profile is a snapshot
 * and does not follow bodies that move later.
 */
#include "game/autopilot/CourseProfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include <box2d/box2d.h>

#include "game/level/ContactAction.h"
#include "game/level/Level.h"
#include "game/level/PhysicsTag.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/objects/DeathSurface.h"
#include "game/level/objects/Goal.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/vehicle/Vehicle.h"
#include "game/level/creation/CourseLimits.h"

namespace {

// Physics to world units: x * 10, y * -10.
std::pair<double, double> toWorld(const b2Vec2& p) {
    const plat::scene::Vec3 w = Level::toWorld(p);
    return {w.x, w.y};
}

bool isGround(b2Body* body) {
    PhysicsTag* tag = PhysicsTag::of(body);
    // The kind must be checked before the cast below, which does no checking of its own.
    if (!tag || tag->tagKind() != PhysicsTag::Kind::ContactAction) return false;
    return static_cast<ContactAction*>(tag)->type == ContactAction::TYPE_TRAIL;
}

// The highest point of a convex polygon above x, or NO_GROUND when x is outside it.
double topOf(const CourseProfile::Polygon& pts, double x) {
    double top = CourseProfile::NO_GROUND;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % n];
        // Edges are turned to run left to right, so one range test serves both the upper and lower
        // sides of the polygon.
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        if (x < ax || x > bx) continue;
        // A nearly vertical edge gives its higher end, which avoids dividing by almost zero.
        // Otherwise the height is interpolated: from (0, 0) to (10, 20), x = 4 gives 8.
        const double y = bx - ax < 1e-9 ? std::max(ay, by) : ay + (by - ay) * (x - ax) / (bx - ax);
        top = std::max(top, y);
    }
    return top;
}

// Every body joined to the chassis, the chassis included.
std::set<const b2Body*> rigOf(b2Body* chassis) {
    std::set<const b2Body*> rig;
    std::vector<b2Body*> open;
    if (chassis) open.push_back(chassis);
    while (!open.empty()) {
        b2Body* b = open.back();
        open.pop_back();
        // Joints are listed on both bodies they connect, so without this check the walk would go
        // back and forth for ever.
        if (!rig.insert(b).second) continue;
        for (b2JointEdge* j = b->GetJointList(); j; j = j->next) open.push_back(j->other);
    }
    return rig;
}

// A fixture's outline in world units; circles as a 16-gon.
CourseProfile::Polygon outline(const b2Body& body, const b2Fixture& f) {
    // Stays empty for shapes other than polygons and circles, and fromLevel leaves those out.
    CourseProfile::Polygon poly;
    if (f.GetType() == b2Shape::e_polygon) {
        const auto* shape = static_cast<const b2PolygonShape*>(f.GetShape());
        for (int i = 0; i < shape->m_count; ++i) poly.push_back(toWorld(b2Mul(body.GetTransform(), shape->m_vertices[i])));
    } else if (f.GetType() == b2Shape::e_circle) {
        const auto* shape = static_cast<const b2CircleShape*>(f.GetShape());
        const b2Vec2 c = b2Mul(body.GetTransform(), shape->m_p);
        for (int i = 0; i < 16; ++i) {
            const double a = i * std::numbers::pi / 8;
            poly.push_back(toWorld(b2Vec2(c.x + shape->m_radius * static_cast<float>(std::cos(a)),
                                          c.y + shape->m_radius * static_cast<float>(std::sin(a)))));
        }
    }
    return poly;
}

} // namespace

CourseProfile CourseProfile::fromPolygons(const std::vector<Polygon>& polygons) {
    CourseProfile p;
    // Starting with the range inside out means that no points at all leave lo above hi, and the
    // test below returns an empty profile.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Polygon& poly : polygons)
        for (auto [x, y] : poly) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    // Within the coordinates a course may use: a body far out must not make the profile huge.
    lo = std::max(lo, -CourseLimits::MAX_COORDINATE);
    hi = std::min(hi, CourseLimits::MAX_COORDINATE);
    if (!(lo < hi)) return p;
    // Samples fall on multiples of STEP. For ground from 10 to 21 the row starts at 8 and has
    // ceil(13 / 4) + 1 = 5 samples: 8, 12, 16, 20 and 24.
    p._x0 = std::floor(lo / STEP) * STEP;
    const size_t n = static_cast<size_t>(std::ceil((hi - p._x0) / STEP)) + 1;
    p._heights.assign(n, NO_GROUND);
    for (const Polygon& poly : polygons) p.addPolygon(poly);
    return p;
}

void CourseProfile::addPolygon(const Polygon& pts) {
    if (pts.size() < 3) return;
    double lo = pts[0].first, hi = lo;
    for (auto [x, y] : pts) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // Index of the first sample at or right of the polygon's left end; negative when the polygon
    // starts before the profile, hence the clamp to 0 below.
    const double from = std::ceil((lo - _x0) / STEP);
    // Must come before the cast, since converting a NaN or an oversized double to size_t is
    // undefined. The negated test catches NaN as well.
    if (!(from < static_cast<double>(_heights.size()))) return; // beyond the profile (or not a number)
    const auto first = static_cast<size_t>(std::max(0.0, from));
    for (size_t i = first; i < _heights.size(); ++i) {
        const double x = _x0 + STEP * static_cast<double>(i);
        if (x > hi) break;
        // Where pieces overlap the highest top wins, so the order of the polygons does not matter.
        _heights[i] = std::max(_heights[i], topOf(pts, x));
    }
}

CourseProfile CourseProfile::fromLevel(const Level& level) {
    std::vector<Polygon> polygons;
    const Vehicle* vehicle = level.getVehicle();
    // Wheels and other jointed parts are dynamic bodies too; without this set they would count as
    // props and the car would appear as ground under itself.
    const std::set<const b2Body*> rig = vehicle ? rigOf(vehicle->body) : std::set<const b2Body*>();
    if (b2World* world = level.getWorld()) {
        for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            // The ground, and what lies on it or spans its gaps (boards, rollers, obstacles) where
            // it starts; not the car itself, nor deadly floors and other static boxes.
            const bool ground = b->GetType() == b2_staticBody && isGround(b);
            const bool prop = b->GetType() == b2_dynamicBody && !rig.count(b);
            if (!ground && !prop) continue;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                Polygon poly = outline(*b, *f);
                if (!poly.empty()) polygons.push_back(std::move(poly));
            }
        }
    }
    CourseProfile p = fromPolygons(polygons);
    for (const auto& obj : level.objects()) {
        if (dynamic_cast<const CheckPoint*>(obj.get())) {
            p._checkpoints.push_back(obj->pos.x);
        } else if (dynamic_cast<const Goal*>(obj.get())) {
            // With several goals the leftmost counts; with none, the huge starting value remains.
            p._goalX = std::min(p._goalX, obj->pos.x);
        } else if (dynamic_cast<const DeathSurface*>(obj.get()) && obj->body) {
            b2AABB box;
            // An inside-out box, so the first fixture combined sets the real bounds. A body
            // without fixtures leaves it inside out, and the test after the loop skips it.
            box.lowerBound = b2Vec2(1e9f, 1e9f);
            box.upperBound = b2Vec2(-1e9f, -1e9f);
            for (b2Fixture* f = obj->body->GetFixtureList(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
            if (box.lowerBound.x <= box.upperBound.x)
                p._deathSpans.push_back({Level::toWorld(box.lowerBound.x), Level::toWorld(box.upperBound.x),
                                         Level::toWorld(box.lowerBound.y) * Level::PHYS_Y_MOD});
        }
    }
    // The object list need not be in course order; callers of checkpoints() get them from left to
    // right.
    std::sort(p._checkpoints.begin(), p._checkpoints.end());
    return p;
}

double CourseProfile::heightAt(double x) const {
    // Written as a negated test so that a NaN x also gives NO_GROUND.
    if (_heights.empty() || !(x >= _x0)) return NO_GROUND;
    const double f = (x - _x0) / STEP;
    const auto i = static_cast<size_t>(f);
    // The last sample has no right neighbour to blend with, so its own height is returned.
    if (i + 1 >= _heights.size()) return i < _heights.size() ? _heights[i] : NO_GROUND;
    const double a = _heights[i], b = _heights[i + 1];
    const double frac = f - static_cast<double>(i);
    // At the edge of a gap take the nearer sample rather than blending with "no ground".
    if (a <= NO_GROUND || b <= NO_GROUND) return frac < 0.5 ? a : b;
    // With _x0 = 8 and x = 15, f is 1.75, so heights of 10 and 14 at samples 1 and 2 give 13.
    return a + (b - a) * frac;
}

double CourseProfile::slopeAt(double x, double half) const {
    const double a = heightAt(x - half), b = heightAt(x + half);
    // A half of zero would divide by zero, and blending in NO_GROUND would give an absurdly steep
    // slope. Only the two ends are looked at, so a gap between them goes unnoticed.
    if (a <= NO_GROUND || b <= NO_GROUND || half <= 0) return 0;
    return (b - a) / (2 * half);
}

bool CourseProfile::firstHit(double x, double y, double vx, double vy, double g, double maxTime, double clearance,
                             double* hitX, double* hitTime) const {
    // Small time steps: at top speed a step covers under two samples.
    const double dt = 1.0 / 240;
    for (double t = 0; t <= maxTime; t += dt) {
        // Gravity pulls y down, so g is positive here. The position is worked out from the start
        // each time, so rounding errors in it do not build up.
        const double px = x + vx * t, py = y + vy * t - 0.5 * g * t * t;
        const double h = heightAt(px);
        // A point that starts within the clearance, or below the surface, hits at time 0. Gaps are
        // passed over, and the result is the first step that touches, not an interpolated moment.
        if (h > NO_GROUND && py - clearance <= h) {
            if (hitX) *hitX = px;
            if (hitTime) *hitTime = t;
            return true;
        }
    }
    return false;
}

// Looks at x alone, both ends included; how high the point is above the deadly surface plays no
// part.
bool CourseProfile::overDeath(double x) const {
    for (const Span& s : _deathSpans)
        if (x >= s.x0 && x <= s.x1) return true;
    return false;
}
