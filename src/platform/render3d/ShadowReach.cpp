#include "platform/render3d/ShadowReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

namespace plat::render3d {

namespace {
// Points closer to the camera's plane than this (in clip w) are taken as behind it.
constexpr float kNearW = 1e-3f;

constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

std::array<glm::vec3, 8> corners(const glm::vec3& lo, const glm::vec3& hi) {
    return {glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
            {lo.x, lo.y, hi.z},          {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
}

// Grows a pixel bound by the places of segments on the screen. Only what lies before the
// camera shows, so a segment is cut where it passes behind the eye.
struct Bound {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void addSegment(const glm::vec3& p, const glm::vec3& q, const glm::mat4& clip, const ShadowReach::Rect& vp) {
        glm::vec4 a = clip * glm::vec4(p, 1), b = clip * glm::vec4(q, 1);
        if (a.w <= kNearW && b.w <= kNearW) return;
        if (a.w <= kNearW) a = b + (a - b) * ((b.w - kNearW) / (b.w - a.w));
        else if (b.w <= kNearW) b = a + (b - a) * ((a.w - kNearW) / (a.w - b.w));
        add(a, vp);
        add(b, vp);
    }
    void add(const glm::vec4& c, const ShadowReach::Rect& vp) {
        // Far outside the screen is as good as at its edge, and keeps the sums finite.
        const float nx = std::clamp(c.x / c.w, -4.0f, 4.0f), ny = std::clamp(c.y / c.w, -4.0f, 4.0f);
        const float x = vp.x0 + (nx * 0.5f + 0.5f) * static_cast<float>(vp.x1 - vp.x0);
        const float y = vp.y0 + (ny * 0.5f + 0.5f) * static_cast<float>(vp.y1 - vp.y0);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // A pixel more on each side: a pixel is drawn when its centre is covered.
    ShadowReach::Rect rect(const ShadowReach::Rect& vp) const {
        if (!(x0 <= x1)) return {};
        auto clampi = [](float v, int lo, int hi) {
            return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
        };
        ShadowReach::Rect r{clampi(std::floor(x0) - 1, vp.x0, vp.x1), clampi(std::floor(y0) - 1, vp.y0, vp.y1),
                            clampi(std::ceil(x1) + 1, vp.x0, vp.x1), clampi(std::ceil(y1) + 1, vp.y0, vp.y1)};
        return r.empty() ? ShadowReach::Rect{} : r;
    }
};

// Cuts the segment a + t (b - a), t in [t0, t1], to where n . p + d <= 0 holds.
bool clipToPlane(const glm::vec3& a, const glm::vec3& b, const glm::vec4& plane, float& t0, float& t1) {
    const glm::vec3 n(plane);
    const float da = glm::dot(n, a) + plane.w, db = glm::dot(n, b) + plane.w;
    if (da > 0 && db > 0) return false;
    if (da <= 0 && db <= 0) return true;
    const float t = da / (da - db);
    if (da > 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    return t0 <= t1;
}
} // namespace

ShadowReach::Rect ShadowReach::Rect::unite(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

ShadowReach::Rect ShadowReach::Rect::meet(const Rect& o) const {
    Rect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? Rect{} : r;
}

ShadowReach::Rect ShadowReach::ofBox(const glm::vec3& boxMin, const glm::vec3& boxMax, const glm::mat4& clip,
                                     const Rect& viewport) {
    Bound b;
    const auto c = corners(boxMin, boxMax);
    for (const auto& e : kEdges) b.addSegment(c[e[0]], c[e[1]], clip, viewport);
    return b.rect(viewport);
}

ShadowReach::Rect ShadowReach::onScreen(const glm::vec3& boxMin, const glm::vec3& boxMax, const glm::mat4& worldToLight,
                                        const glm::vec2& lo, const glm::vec2& hi, const glm::mat4& clip,
                                        const Rect& viewport) {
    // The prism's four side planes in the world, each as n . p + d <= 0 inside.
    const glm::mat4 lightToWorld = glm::inverse(worldToLight);
    const glm::vec3 ax = glm::normalize(glm::vec3(lightToWorld[0])), ay = glm::normalize(glm::vec3(lightToWorld[1]));
    const glm::vec3 beam = glm::normalize(glm::vec3(lightToWorld[2]));
    const glm::vec3 origin(lightToWorld[3]);
    const float ox = glm::dot(ax, origin), oy = glm::dot(ay, origin);
    const std::array<glm::vec4, 4> prism = {glm::vec4(ax, -ox - hi.x), glm::vec4(-ax, ox + lo.x),
                                            glm::vec4(ay, -oy - hi.y), glm::vec4(-ay, oy + lo.y)};
    // The box's six faces, the same way.
    const std::array<glm::vec4, 6> box = {glm::vec4(1, 0, 0, -boxMax.x), glm::vec4(-1, 0, 0, boxMin.x),
                                          glm::vec4(0, 1, 0, -boxMax.y), glm::vec4(0, -1, 0, boxMin.y),
                                          glm::vec4(0, 0, 1, -boxMax.z), glm::vec4(0, 0, -1, boxMin.z)};
    // The meeting of two convex solids has its corners on the edges of one where they cross the
    // other: the box's twelve edges cut to the prism, the prism's four edges cut to the box.
    Bound b;
    bool met = false;
    auto addSegment = [&](const glm::vec3& p, const glm::vec3& q, const auto& planes) {
        float t0 = 0, t1 = 1;
        for (const glm::vec4& plane : planes)
            if (!clipToPlane(p, q, plane, t0, t1)) return;
        met = true;
        b.addSegment(p + (q - p) * t0, p + (q - p) * t1, clip, viewport);
    };
    const auto c = corners(boxMin, boxMax);
    for (const auto& e : kEdges) addSegment(c[e[0]], c[e[1]], prism);
    // The prism's edges, long enough to pass through the whole box along the beam.
    for (float x : {lo.x, hi.x})
        for (float y : {lo.y, hi.y}) {
            const glm::vec3 p = origin + ax * x + ay * y;
            const float span = glm::length(boxMax - boxMin) + glm::length(0.5f * (boxMin + boxMax) - p);
            addSegment(p - beam * span, p + beam * span, box);
        }
    // A meeting wholly behind the camera leaves no bound: nothing of it shows.
    return met ? b.rect(viewport) : Rect{};
}

} // namespace plat::render3d
