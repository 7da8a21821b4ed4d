#pragma once
#include <string>
#include <vector>

class Level;

// The course as the autopilot sees it: the height of the top of the ground along x, sampled
// from the static ground pieces and the objects' bodies, and the places of checkpoints, goal
// and deadly floors.
// World units throughout (y up).
class CourseProfile {
public:
    static constexpr double STEP = 4; // sample spacing along x

    struct Span {
        double x0 = 0, x1 = 0, top = 0;
    };

    // Reads the built course of a level as it stands: its "trail" ground, the bodies of its
    // objects (where they are now) and its object list.
    static CourseProfile fromLevel(const Level& level);
    // A profile from ground polygons given directly (world units, each convex).
    using Polygon = std::vector<std::pair<double, double>>;
    static CourseProfile fromPolygons(const std::vector<Polygon>& polygons);

    bool empty() const { return _heights.empty(); }
    double minX() const { return _x0; }
    double maxX() const { return _x0 + STEP * static_cast<double>(_heights.size() > 0 ? _heights.size() - 1 : 0); }
    // Top of the ground at x, or NO_GROUND where no piece lies under x (or outside the course).
    double heightAt(double x) const;
    // Whether any ground lies under x.
    bool hasGround(double x) const { return heightAt(x) > NO_GROUND; }
    // Slope (dy/dx) of the ground from x - half to x + half; 0 where either end has no ground.
    double slopeAt(double x, double half = 24) const;
    // Where a point thrown from (x, y) with velocity (vx, vy) under gravity g first comes within
    // `clearance` above the ground, looking at most maxTime seconds ahead. False when it meets
    // no ground in that time.
    bool firstHit(double x, double y, double vx, double vy, double g, double maxTime, double clearance, double* hitX,
                  double* hitTime) const;

    double goalX() const { return _goalX; }
    const std::vector<double>& checkpoints() const { return _checkpoints; }
    const std::vector<Span>& deathSpans() const { return _deathSpans; }
    bool overDeath(double x) const;

    static constexpr double NO_GROUND = -1e9;

private:
    void addPolygon(const Polygon& pts);

    double _x0 = 0;
    std::vector<double> _heights;
    double _goalX = 1e9;
    std::vector<double> _checkpoints;
    std::vector<Span> _deathSpans;
};
