// Vehicles parked on the course that break on the first touch, and their broken forms.
//
// Their bodies are climbable trapezoids made from plain numbers: a car or a boat is 80 long
// and 27 high before the game's scale of 0.5 (40 x 13.5 in the world), a snow groomer 180 x 55
// at 0.5 and a telephone booth 70 x 30 at 0.6. Each model is that long along x and that high,
// centred on its body, seen from the side with its front towards +x. A broken form keeps the
// same mesh scale and material, so it is built from the same parts and the same texture
// layout, then crushed; it still rests on the bottom of the body.
#include "BoxProjection.h"
#include "ModelDefinitions.h"
#include "Solids.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace models {
namespace {
// Small bumps that depend only on the position, so shared corners move together.
double dent(const glm::dvec3& p) {
    return std::sin(1.7 * p.x + 0.9 * p.z + 0.3 * p.y) * std::cos(0.6 * p.x - 1.3 * p.z);
}

// Presses everything above `from` down by `factor`, with dents, towards the ground; the top
// caves in by up to `cave` along the middle (|z| below halfWidth), leans over to one side by
// `lean` per unit across and is pushed back by `shear` per unit of height.
struct Crush {
    double from, factor, dentDepth, bulge;
    double cave = 0.0, halfWidth = 1.0, lean = 0.0, shear = 0.0;
};

std::function<glm::dvec3(const glm::dvec3&)> crush(const Crush& c) {
    return [c](const glm::dvec3& p) {
        if (p.y <= c.from) return p;
        double t = p.y - c.from;
        double k = std::min(t / 8.0, 1.0);
        double across = std::clamp(p.z / c.halfWidth, -1.0, 1.0);
        double y = c.from + t * c.factor + c.dentDepth * k * dent(p) - c.cave * k * (1.0 - across * across) -
                   c.lean * k * p.z;
        return glm::dvec3(p.x - c.shear * t, std::max(y, c.from), p.z * (1.0 + c.bulge * k));
    };
}

// Turns the part about the z axis through a pivot in the x-y plane.
void turnAbout(ModelMesh& m, double degrees, const glm::dvec2& pivot) {
    m.translate({-pivot.x, -pivot.y, 0.0}).rotate(degrees, {0, 0, 1}).translate({pivot.x, pivot.y, 0.0});
}

// Puts the lowest point back on the bottom of the body.
void restOn(ModelMesh& m, double bottom) { m.translate({0.0, bottom - m.bounds().lo.y, 0.0}); }

// ---- parked car: 80 x 27, 36 wide -----------------------------------------------------
constexpr double kCarHalfHeight = 13.5;

struct CarParts {
    ModelMesh body;
    std::vector<ModelMesh> wheels;
};

CarParts carParts() {
    CarParts c;
    // The shell stops short of the bumpers' faces so that no two faces lie on top of each other.
    c.body.append(Solids::prism({{-39.5, -8}, {39.5, -8}, {39.5, -1}, {37.5, 3}, {-38, 3.5}, {-39.5, 0}}, -16.0, 16.0));
    c.body.append(Solids::prism({{-27, 3}, {16, 3}, {4, kCarHalfHeight}, {-16, kCarHalfHeight}}, -13.5, 13.5));
    c.body.append(Solids::box({37.0, -7.0, -16.5}, {40.0, -3.5, 16.5}));
    c.body.append(Solids::box({-40.0, -7.0, -16.5}, {-37.0, -3.5, 16.5}));
    for (double sx : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0})
            c.wheels.push_back(Solids::cylinderZ(sx * 25.0, -7.5, 6.21, sz > 0 ? 12.5 : -18.0, sz > 0 ? 18.0 : -12.5, 12));
    return c;
}

// Pictures "obstacle_car_red" and "obstacle_car_blue": the usual three views of this box.
BoxProjection carLayout() { return BoxProjection({-40.0, -kCarHalfHeight, -18.0}, {40.0, kCarHalfHeight, 18.0}); }

// ---- boat: 80 x 27, 30 wide -----------------------------------------------------------
ModelMesh boatModel() {
    struct Section { double x, halfWidth, deck, chine, keel; };
    const Section sections[] = {{-37.0, 12.5, 0.0, -7.5, -10.5}, {-25.0, 14.5, 0.3, -8.3, -12.8},
                                {-8.0, 15.0, 0.6, -8.6, -13.5},  {8.0, 14.5, 1.0, -8.0, -13.2},
                                {22.0, 12.0, 1.6, -6.0, -11.0},  {32.0, 7.5, 2.2, -2.5, -7.0},
                                {40.0, 0.8, 2.8, 1.5, 0.5}};
    std::vector<std::vector<glm::dvec3>> rings;
    for (const auto& s : sections)
        rings.push_back({{s.x, s.keel, 0.0}, {s.x, s.chine, 0.85 * s.halfWidth}, {s.x, s.deck, s.halfWidth},
                         {s.x, s.deck, -s.halfWidth}, {s.x, s.chine, -0.85 * s.halfWidth}});
    ModelMesh m = Solids::loft(rings);
    m.append(Solids::prism({{-14, 0}, {6, 0}, {0, 9}, {-12, 9}}, -9.5, 9.5));  // console
    m.append(Solids::box({-16.0, 9.0, -10.5}, {2.0, 10.5, 10.5}));          // canopy
    m.append(Solids::box({-10.0, 10.5, -0.5}, {-9.0, 13.5, 0.5}));          // aerial
    m.append(Solids::box({-39.5, -9.0, -3.0}, {-36.0, 3.0, 3.0}));          // outboard leg
    m.append(Solids::box({-40.0, 1.0, -3.5}, {-35.5, 6.0, 3.5}));           // outboard cowl
    return m;
}

// ---- snow groomer: 180 x 55, 80 wide --------------------------------------------------
struct GroomerParts {
    ModelMesh hull;   // tracks, body, cab
    ModelMesh blade;  // front blade and its arms
    ModelMesh tiller; // rear tiller and its arm
};

GroomerParts groomerParts() {
    GroomerParts g;
    const std::vector<glm::dvec2> track = {{-55, -27.5}, {45, -27.5}, {54, -21}, {54, -15},
                                           {46, -9},     {-56, -9},   {-63, -15}, {-63, -21}};
    g.hull.append(Solids::prism(track, 17.0, 40.0));
    g.hull.append(Solids::prism(track, -40.0, -17.0));
    g.hull.append(Solids::box({-60.0, -12.0, -30.0}, {50.0, 2.0, 30.0}));
    g.hull.append(Solids::prism({{-22, 2}, {34, 2}, {22, 25.5}, {-18, 25.5}}, -24.0, 24.0));
    g.hull.append(Solids::box({-6.0, 25.5, -10.0}, {6.0, 27.5, 10.0}));  // beacon bar
    g.blade.append(Solids::prism({{72, -27.5}, {78, -27.5}, {82, -16}, {90, -6}, {87, -4}, {79, -14}}, -40.0, 40.0));
    g.blade.append(Solids::box({48.0, -21.0, 8.0}, {76.0, -16.0, 14.0}));
    g.blade.append(Solids::box({48.0, -21.0, -14.0}, {76.0, -16.0, -8.0}));
    g.tiller.append(Solids::prism({{-90, -24}, {-68, -26}, {-63, -14}, {-86, -12}}, -38.0, 38.0));
    g.tiller.append(Solids::box({-68.0, -19.0, -6.0}, {-58.0, -15.0, 6.0}));
    return g;
}

// ---- telephone booth, lying on its side: 70 x 30, 30 deep ------------------------------
ModelMesh boothModel() {
    ModelMesh m = Solids::box({-35.0, -15.0, -15.0}, {-30.0, 15.0, 15.0});  // plinth
    for (double sy : {-1.0, 1.0})
        for (double sz : {-1.0, 1.0}) {
            glm::dvec3 a(-30.0, sy * 11.5, sz * 11.5), b(22.0, sy * 14.5, sz * 14.5);
            m.append(Solids::box(glm::min(a, b), glm::max(a, b)));  // corner posts
        }
    m.append(Solids::box({-30.5, -12.5, -12.5}, {22.5, 12.5, 12.5}));  // glazed walls and door
    m.append(Solids::box({22.0, -14.5, -14.5}, {28.0, 14.5, 14.5}));   // sign band under the roof
    std::vector<std::vector<glm::dvec3>> roof;
    for (auto [x, h] : {std::pair{28.0, 14.0}, {31.0, 13.5}, {33.0, 11.0}, {35.0, 7.0}})
        roof.push_back({{x, -h, -h}, {x, h, -h}, {x, h, h}, {x, -h, h}});
    m.append(Solids::loft(roof));
    return m;
}

// Pictures "snow_groomer", "b_props1" and "telephonebooth_obstacle": the usual three views.
BoxProjection groomerLayout() { return BoxProjection({-90.0, -27.5, -40.0}, {90.0, 27.5, 40.0}); }
BoxProjection boatLayout() { return BoxProjection({-40.0, -13.5, -15.0}, {40.0, 13.5, 15.0}); }
BoxProjection boothLayout() { return BoxProjection({-35.0, -15.0, -15.0}, {35.0, 15.0, 15.0}); }
} // namespace

ModelMesh obstacleCar() {
    CarParts c = carParts();
    ModelMesh m = c.body;
    for (const auto& w : c.wheels) m.append(w);
    m.mapUv(carLayout().function());
    return m;
}

// Roof and bonnet flattened onto the sills, sides bulged, wheels knocked askew.
ModelMesh obstacleCarSmashed() {
    CarParts c = carParts();
    ModelMesh m = c.body;
    m.mapUv(carLayout().function());
    m.deform(crush({-5.0, 0.5, 1.4, 0.06, 2.5, 16.0, 0.1, 0.3}));
    m.deform([](const glm::dvec3& p) {
        // The bonnet folds down in front.
        return p.x > 28.0 && p.y > -6.0 ? glm::dvec3(p.x, p.y - (p.x - 28.0) * 0.2, p.z) : p;
    });
    const double tilt[] = {9.0, -6.0, -11.0, 4.0};
    for (size_t i = 0; i < c.wheels.size(); ++i) {
        ModelMesh w = c.wheels[i];
        w.mapUv(carLayout().function());
        glm::dvec3 centre = (w.bounds().lo + w.bounds().hi) * 0.5;
        w.translate(-centre).rotate(tilt[i], {1, 0, 0}).translate(centre + glm::dvec3(0.0, 0.0, centre.z > 0 ? 1.2 : -1.2));
        m.append(w);
    }
    restOn(m, -kCarHalfHeight);
    return m;
}

ModelMesh obstacleBoat() {
    ModelMesh m = boatModel();
    m.mapUv(boatLayout().function());
    return m;
}

// Broken-backed: both ends bent up about the keel, the console pressed flat, listing.
ModelMesh obstacleBoatSmashed() {
    ModelMesh m = boatModel();
    m.mapUv(boatLayout().function());
    m.deform(crush({2.0, 0.4, 0.8, 0.04, 1.5, 10.0, 0.0, 0.25}));
    m.deform([](const glm::dvec3& p) {
        double a = glm::radians(9.0) * std::clamp(p.x / 12.0, -1.0, 1.0);
        glm::dvec2 q(p.x, p.y + 13.5);
        return glm::dvec3(q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a) - 13.5, p.z);
    });
    m.rotate(7.0, {1, 0, 0});
    restOn(m, -13.5);
    return m;
}

ModelMesh snowGroomer() {
    GroomerParts g = groomerParts();
    ModelMesh m = g.hull;
    m.append(g.blade);
    m.append(g.tiller);
    m.mapUv(groomerLayout().function());
    return m;
}

// Cab squashed, blade knocked down and forward, tiller twisted off line.
ModelMesh snowGroomerSmashed() {
    GroomerParts g = groomerParts();
    BoxProjection layout = groomerLayout();
    g.hull.mapUv(layout.function());
    g.blade.mapUv(layout.function());
    g.tiller.mapUv(layout.function());
    g.hull.deform(crush({2.0, 0.4, 1.8, 0.05, 3.0, 24.0, 0.06, 0.35}));
    turnAbout(g.blade, -10.0, {75.0, -27.5});
    g.tiller.translate({77.0, 0.0, 0.0}).rotate(6.0, {0, 1, 0}).translate({-77.0, 0.0, 0.0});
    ModelMesh m = g.hull;
    m.append(g.blade);
    m.append(g.tiller);
    restOn(m, -27.5);
    return m;
}

ModelMesh telephoneBooth() {
    ModelMesh m = boothModel();
    m.mapUv(boothLayout().function());
    return m;
}

// Driven over: pressed flattest in the middle, walls bulging, panels dented.
ModelMesh telephoneBoothSmashed() {
    ModelMesh m = boothModel();
    m.mapUv(boothLayout().function());
    m.deform([](const glm::dvec3& p) {
        double along = std::clamp(std::fabs(p.x) / 35.0, 0.0, 1.0);
        double squash = 0.5 + 0.2 * along;
        double t = p.y + 15.0;
        double k = std::min(t / 10.0, 1.0);
        return glm::dvec3(p.x, -15.0 + t * squash + 1.1 * k * dent(p), p.z * (1.0 + 0.08 * k * (1.0 - along)));
    });
    restOn(m, -15.0);
    return m;
}
} // namespace models
