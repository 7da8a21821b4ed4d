// Loose props and course furniture. Each size follows the body the game gives the object.
#include "BoxProjection.h"
#include "ModelDefinitions.h"
#include "Solids.h"

#include <cmath>

namespace models {
namespace {
// Faces of an end cap: flat, looking along the lathe axis (y), at |y| of at least minHeight.
ModelMesh::FaceFilter capFaces(double minHeight) {
    return [minHeight](const glm::dvec3& c, const glm::dvec3& n) {
        return std::fabs(n.y) > 0.99 && std::fabs(c.y) >= minHeight - 1e-6;
    };
}

// A disc of the given radius about the lathe axis, laid into rect.
ModelMesh::UvFunction discUv(double radius, const UvRect& rect) {
    return [radius, rect](const glm::dvec3& p, const glm::dvec3&) {
        return rect.at(0.5 + 0.5 * p.x / radius, 0.5 - 0.5 * p.z / radius);
    };
}
} // namespace

// A standing barrel's body is 16 wide and 27 high; a lying one rolls as a circle of radius 8
// after the game turns the mesh 90 degrees about x. So: radius 8 about y, 27 high, centred.
// Picture "barrel": the staves round the top three quarters (u once round), the lid in the
// bottom-left sixteenth.
ModelMesh barrel() {
    const double half = 13.5;
    auto bulge = [half](double y) { return 7.45 + 0.3 * (1.0 - (y / half) * (y / half)); };
    std::vector<glm::dvec2> profile = {{7.2, -half}, {bulge(-13.0), -13.0}};
    const double hoops[] = {-11.6, -3.6, 3.6, 11.6};
    for (double c : hoops) {
        double a = c - 0.9, b = c + 0.9;
        profile.push_back({bulge(a), a});
        profile.push_back({bulge(a) + 0.25, a});
        profile.push_back({bulge(b) + 0.25, b});
        profile.push_back({bulge(b), b});
    }
    profile.push_back({bulge(13.0), 13.0});
    profile.push_back({7.2, half});
    UvRect staves{0.0, 0.25, 1.0, 1.0};
    ModelMesh m = Solids::lathe(profile, 16, 0.0, [&](int k, int i, int n) {
        return staves.at(static_cast<double>(i) / n, (profile[k].y + half) / (2 * half));
    });
    m.mapUv(discUv(8.0, {0.0, 0.0, 0.25, 0.25}), 0.0, capFaces(half));
    return m;
}

// The tyre's body is a box 24 wide and 14 high: a tyre lying flat, radius 12, 14 high, centred.
// Picture "d_props1", bottom-right quarter: u once round the tyre, v across the rubber from the
// inner bead underneath, over the tread, back to the inner bead on top.
ModelMesh obstacleTire() {
    std::vector<glm::dvec2> loop = {{6.0, 0.0},  {6.6, -4.5}, {8.5, -7.0}, {10.8, -7.0}, {12.0, -5.2},
                                    {12.0, 5.2}, {10.8, 7.0}, {8.5, 7.0},  {6.6, 4.5},   {6.0, 0.0}};
    UvRect rubber{0.5, 0.0, 1.0, 0.5};
    const double last = static_cast<double>(loop.size() - 1);
    return Solids::lathe(loop, 16, 0.0, [&](int k, int i, int n) {
        return rubber.at(static_cast<double>(i) / n, k / last);
    });
}

// A roller's mesh is scaled by its diameter / 20, so the drum has radius 10, lying along z.
// Picture "roller" repeats: three times round the drum, once along it; the ends show the
// whole picture as a disc.
ModelMesh roller() {
    const double half = 15.0;
    std::vector<glm::dvec2> drum = {{9.3, -half}, {10.0, -14.2}, {10.0, 14.2}, {9.3, half}};
    ModelMesh m = Solids::lathe(drum, 20, 0.0, [&](int k, int i, int n) {
        return glm::dvec2(3.0 * i / n, (drum[k].y + half) / (2 * half));
    });
    m.mapUv(discUv(10.0, {}), 0.0, capFaces(half));
    for (double side : {1.0, -1.0}) {
        std::vector<glm::dvec2> hub = {{3.0, side * half}, {3.0, side * (half + 2.0)}};
        ModelMesh h = Solids::lathe(hub, 10, 0.0, [&](int k, int i, int n) {
            return glm::dvec2(static_cast<double>(i) / n, 0.1 * k);
        });
        h.mapUv(discUv(10.0, {}), 0.0, capFaces(half + 2.0));
        m.append(h);
    }
    m.rotate(90.0, {1, 0, 0});
    return m;
}

// The small rolling log or pipe is scaled by diameter / 10 across and length / 100 along z:
// radius 5, 100 long, centred. Pictures "cylinder_log" and "cylinder_pipe": the top three
// quarters wrap round it (u along the length, v once round), the end disc sits in the
// bottom-left sixteenth.
ModelMesh obstacleCylinder() {
    std::vector<glm::dvec2> profile = {{5.0, -50.0}, {5.0, 50.0}};
    UvRect bark{0.0, 0.25, 1.0, 1.0};
    ModelMesh m = Solids::lathe(profile, 12, 0.0, [&](int k, int i, int n) {
        return bark.at(static_cast<double>(k), static_cast<double>(i) / n);
    });
    m.mapUv(discUv(5.0, {0.0, 0.0, 0.25, 0.25}), 0.0, capFaces(50.0));
    m.rotate(90.0, {1, 0, 0});
    return m;
}

// A container's mesh is never scaled (only its body follows the course's size), so the
// course lists give containers the model's size: 100 long, 42 high, 40 deep, centred.
// Pictures "container_*": every face shows the whole picture (corrugated wall).
ModelMesh obstacleContainer() {
    const glm::dvec3 h(50.0, 21.0, 20.0);
    ModelMesh m = Solids::box({-49.0, -20.0, -19.3}, {49.0, 20.0, 19.3});
    const double t = 1.5;  // frame bar thickness
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            // corner posts
            glm::dvec3 a(sx * h.x, -h.y, sz * h.z), b(sx * (h.x - t), h.y, sz * (h.z - t));
            m.append(Solids::box(glm::min(a, b), glm::max(a, b)));
        }
    for (double sy : {-1.0, 1.0}) {
        for (double sz : {-1.0, 1.0}) {
            // long rails along the top and bottom edges
            glm::dvec3 a(-h.x + t, sy * h.y, sz * h.z), b(h.x - t, sy * (h.y - t), sz * (h.z - t));
            m.append(Solids::box(glm::min(a, b), glm::max(a, b)));
        }
        for (double sx : {-1.0, 1.0}) {
            // short rails across the ends
            glm::dvec3 a(sx * h.x, sy * h.y, -h.z + t), b(sx * (h.x - t), sy * (h.y - t), h.z - t);
            m.append(Solids::box(glm::min(a, b), glm::max(a, b)));
        }
    }
    UvRect whole;
    m.mapUv(BoxProjection(-h, h, whole, whole, whole).function());
    return m;
}

// Boards are scaled by width / 20, height / 1 and depth / 10: a plank 20 x 1 x 10, centred.
// Picture "obstacle_board": the top three quarters on the faces above and below (grain along
// x), the bottom quarter on the edges.
ModelMesh obstacleBoard() {
    ModelMesh m = Solids::box({-10.0, -0.5, -5.0}, {10.0, 0.5, 5.0});
    UvRect edge{0.0, 0.0, 1.0, 0.25};
    m.mapUv(BoxProjection(m.bounds(), edge, {0.0, 0.25, 1.0, 1.0}, edge).function());
    return m;
}

// The finish sign stands where the course's sign box rests on the ground, at depth 0, not
// turned: origin at the foot of the gate on the finish line. Posts either side of the track
// (the vehicle's wheels reach about 24 out), a banner across, and a flag on each post that
// faces the side camera. Picture "finish_sign": the usual three views of x -5..26, y 0..82,
// z -51..51.
ModelMesh finishSign() {
    ModelMesh m;
    for (double s : {-1.0, 1.0}) {
        m.append(Solids::box({-2.5, 1.0, s > 0 ? 43.5 : -48.5}, {2.5, 80.0, s > 0 ? 48.5 : -43.5}));
        m.append(Solids::box({-5.0, 0.0, s > 0 ? 41.0 : -51.0}, {5.0, 2.0, s > 0 ? 51.0 : -41.0}));
        m.append(Solids::box({2.5, 56.0, s > 0 ? 45.5 : -46.5}, {26.0, 70.0, s > 0 ? 46.5 : -45.5}));
    }
    m.append(Solids::box({-3.0, 70.0, -51.0}, {3.0, 82.0, 51.0}));
    m.append(Solids::box({-1.0, 54.0, -43.5}, {1.0, 70.0, 43.5}));
    m.mapUv(BoxProjection({-5.0, 0.0, -51.0}, {26.0, 82.0, 51.0}).function());
    return m;
}
} // namespace models
