/*
 * Compiles a course text line by line into course data: ground outlines, textured meshes and
 * placed objects. Header lines choose the course and set the random seed and ground base; other
 * lines are dispatched to handlers that lay road, add pieces, place objects or build decoration.
 * The handlers share one ground model whose cursor marks the road's end, so objects and scenery
 * take their heights from what has already been laid. Once the text is read, a last pass turns the
 * outlines one way round, drops hidden walls, builds the ground meshes and checks the material
 * groups. Errors travel as exceptions and come out as one message.
 */
#include "CourseCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "CourseFiles.h"
#include "Scenery.h"

namespace {
// Where the road's solid reaches in depth: a little in front of the car, far behind it, so
// the scenery has ground to stand on.
constexpr double ROAD_FRONT = -60, ROAD_BACK = 500;
// Set pieces that are not road (bridge decks, blocks, supports) are only as deep as a track.
constexpr double NARROW_FRONT = -70, NARROW_BACK = 70;
// Scenery keeps this far behind the car's plane.
constexpr double SCENERY_NEAREST_Z = 80;
// Measured from the lower bank of a gap down to the pit floor, see gapBelow.
constexpr double PIT_DEPTH = 160;
constexpr double WALL_HEIGHT = 600;
// An upper limit: stretches are cut into equal pieces no longer than this.
constexpr double SAMPLE = 50; // length of one piece of a curved stretch

// Thrown by fail from any depth of a command; compile catches it and puts the source name and line
// number in front of the message.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace

void CourseCompiler::fail(const std::string& message) const { throw SourceError(message); }

// Parses word i of a command. The word t[0] must exist because messages quote it; compile
// guarantees that by skipping blank lines.
double CourseCompiler::number(const Tokens& t, size_t i) const {
    if (i >= t.size()) fail("'" + t[0] + "' needs more numbers");
    // "@N" is N from the end of the road laid so far (objects placed along the way).
    bool relative = !t[i].empty() && t[i][0] == '@';
    if (relative && (!ground_ || !ground_->started())) fail("'@' positions need the road to have started");
    const char* text = t[i].c_str() + (relative ? 1 : 0);
    char* end = nullptr;
    // With the road's end at x 1000, "@-50" gives 950 and "@20" gives 1020. The offset is the
    // cursor's x, so it suits positions along the road, not heights.
    double v = std::strtod(text, &end) + (relative ? ground_->cursor().x : 0);
    // strtod stops at the first character it cannot use, so anything left over, as in "12x", is an
    // error. It also accepts "inf" and "nan", which the finite check turns away.
    if (!end || *end || !std::isfinite(v)) fail("'" + t[i] + "' is not a number");
    return v;
}

// The fallback stands in only for a word that is absent; a word that is present but malformed
// still fails.
double CourseCompiler::number(const Tokens& t, size_t i, double fallback) const {
    return i < t.size() ? number(t, i) : fallback;
}

double CourseCompiler::surface(double x) const {
    double y;
    if (!ground_->top(x, &y)) fail("no ground at x " + CourseFiles::num(x));
    return y;
}

// Uses the highest ground within hw on either side of x, so a wide object on uneven ground rests
// on the bump instead of sinking into it.
double CourseCompiler::restOn(double x, double hw) const {
    double y;
    if (!ground_->maxTop(x - hw, x + hw, &y)) fail("no ground under x " + CourseFiles::num(x));
    return y;
}

// Maps a role to the material group the course's environment uses for it. Other names pass through
// unchanged, so a caller taking names from the source must check them against the course's groups;
// finish checks the groups that end up with meshes.
std::string CourseCompiler::groupOf(const std::string& role) const {
    const std::string& env = course_->environment;
    if (role == "ground") return course_->groups.front();
    if (role == "bridge") return env == "tropical" ? "bridge1" : "bridge";
    if (role == "support") return env == "tropical" ? "planks" : "metal_plate";
    return role;
}

// Numbers objects separately for each prefix, starting at 1: the first two barrels are "barrel_1"
// and "barrel_2" whatever was placed between them.
void CourseCompiler::addObject(const std::string& prefix, Vec3 pos, Vec3 rot, Vec3 size) {
    int n = ++counters_[prefix];
    out_->objects.push_back({prefix + "_" + std::to_string(n), pos, rot, size});
}

// Takes the box's top edge, while objects are placed by their middle: top -10 and height 24 give a
// middle at -22 and a bottom at -34.
void CourseCompiler::deathBox(double x0, double x1, double top, double height) {
    addObject("death", {(x0 + x1) / 2, top - height / 2, 0}, {0, 0, 0}, {x1 - x0, height, 100});
}

// What lies under a gap: water with death just under its surface on tropical courses, else a
// pit whose floor is deadly.
void CourseCompiler::gapBelow(double x0, double x1, double yl, double yr, const std::string& kind) {
    std::string k = kind.empty() ? (course_->environment == "tropical" ? "water" : "pit") : kind;
    if (k == "water") {
        if (course_->environment != "tropical") fail("only tropical courses have water");
        // The lower bank decides, so both banks must be at 12 or higher.
        if (std::min(yl, yr) < 12) fail("the banks of a water gap must stand above the water");
        deathBox(x0 - 20, x1 + 20, -10, 24);
    } else if (k == "pit") {
        // Banks at 0 and -40 put the floor at -200. The floor must stay at least 30 above the
        // base, so with a base of -600 the lower bank can be no deeper than -410.
        double floor = std::min(yl, yr) - PIT_DEPTH;
        if (floor < base_ + 30) fail("the pit floor would lie below the base");
        GroundPiece p;
        p.group = groupOf("ground");
        p.points = {{x0, base_}, {x1, base_}, {x1, floor}, {x0, floor}};
        ground_->addPiece(p);
        // The box fills the lowest 20 of the pit, from the floor up.
        deathBox(x0, x1, floor + 20, 20);
    } else {
        fail("a gap is 'pit' or 'water', not '" + k + "'");
    }
}

// Lays road from the cursor onwards. "road" must come first and only once, and nothing here is
// accepted after "end"; pieces, objects and decoration may still follow it.
void CourseCompiler::roadCommand(const Tokens& t) {
    const std::string& c = t[0];
    if (c == "road") {
        if (ground_->started()) fail("the road has already started");
        if (t.size() < 4) fail("road GROUP X Y");
        std::string g = t[1];
        if (std::find(course_->groups.begin(), course_->groups.end(), g) == course_->groups.end())
            fail("'" + g + "' is not a material group of " + course_->id);
        double x = number(t, 2), y = number(t, 3);
        ground_->start(x, y, g);
        // A wall behind the start, so reversing cannot drive off the world.
        GroundPiece w;
        w.group = g;
        w.points = {{x - 60, base_}, {x, base_}, {x, y + WALL_HEIGHT}, {x - 60, y + WALL_HEIGHT}};
        ground_->addPiece(w);
        return;
    }
    if (!ground_->started()) fail("'" + c + "' before the road starts");
    if (ended_) fail("'" + c + "' after the road's end");
    P2 at = ground_->cursor();
    // Lays dx of road along the height profile f, where s runs from 0 to 1 and f gives the rise
    // above the starting point. A dx of 120 becomes three pieces of 40. Each point is worked out
    // from the start, so rounding does not build up and the last one lands at s = 1.
    auto sampled = [&](double dx, auto f) {
        if (dx < 8) fail("a stretch must be at least 8 long");
        int n = std::max(1, int(std::ceil(dx / SAMPLE)));
        for (int i = 1; i <= n; ++i) {
            double s = double(i) / n;
            ground_->lineTo(at.x + dx * s, at.y + f(s));
        }
    };
    if (c == "group") {
        if (t.size() < 2) fail("group NAME");
        if (std::find(course_->groups.begin(), course_->groups.end(), t[1]) == course_->groups.end())
            fail("'" + t[1] + "' is not a material group of " + course_->id);
        ground_->setGroup(t[1]);
    } else if (c == "flat") {
        double dx = number(t, 1);
        sampled(dx, [](double) { return 0.0; });
    } else if (c == "slope") {
        double dx = number(t, 1), dy = number(t, 2);
        // A straight slope needs no fine sampling, so its pieces may be up to 200 long: a dx of
        // 500 gives three.
        int n = std::max(1, int(std::ceil(dx / 200)));
        for (int i = 1; i <= n; ++i) ground_->lineTo(at.x + dx * i / n, at.y + dy * i / n);
    } else if (c == "curve") {
        double dx = number(t, 1), dy = number(t, 2);
        // Smooth step: level at both ends, steepest in the middle, and half of dy gained at s =
        // 0.5, so it joins flat road without a kink.
        sampled(dx, [&](double s) { return dy * s * s * (3 - 2 * s); });
    } else if (c == "hill") {
        double dx = number(t, 1), h = number(t, 2);
        // Rises to h at the halfway point and returns to the starting height, level at the start,
        // the top and the end.
        sampled(dx, [&](double s) { return h * (1 - std::cos(2 * M_PI * s)) / 2; });
    } else if (c == "kicker") {
        double dx = number(t, 1), dy = number(t, 2);
        // Starts level and steepens all the way to the lip, where the gradient is 2 * dy / dx: a
        // dx of 100 and dy of 20 leave at 0.4. Half way along only a quarter of dy has been
        // gained.
        sampled(dx, [&](double s) { return dy * s * s; });
    } else if (c == "step") {
        ground_->moveTo(at.x, at.y + number(t, 1));
    } else if (c == "gap") {
        double dx = number(t, 1), dy = number(t, 2, 0);
        // The kind is read from the fourth word only, so the height change must be written out to
        // choose one: "gap 200 0 water".
        gapBelow(at.x, at.x + dx, at.y, at.y + dy, t.size() > 3 ? t[3] : "");
        ground_->moveTo(at.x + dx, at.y + dy);
    } else if (c == "bridge") {
        double dx = number(t, 1);
        gapBelow(at.x, at.x + dx, at.y, at.y, t.size() > 2 ? t[2] : "");
        GroundPiece deck;
        deck.group = groupOf("bridge");
        deck.zFront = NARROW_FRONT;
        deck.zBack = NARROW_BACK;
        // The deck is 16 thick with its top level with the road on both sides; a bridge has no
        // change of height.
        deck.points = {{at.x, at.y - 16}, {at.x + dx, at.y - 16}, {at.x + dx, at.y}, {at.x, at.y}};
        ground_->addPiece(deck);
        for (double z : {NARROW_FRONT + 6, NARROW_BACK - 6})
            Scenery::fence(out_->meshes["transparent_a"], at.x, at.y, at.x + dx, at.y, z, 26);
        ground_->moveTo(at.x + dx, at.y);
    } else if (c == "swing") {
        double dx = number(t, 1);
        if (dx < 120) fail("a swing bridge spans at least 120");
        gapBelow(at.x, at.x + dx, at.y, at.y, t.size() > 2 ? t[2] : "");
        // The board is 8 high and centred 4 below the road, so its top is flush with it. It is 40
        // shorter than the span, leaving 20 open at each end, and the smallest span of 120 gets a
        // board of 80.
        addObject("hanging_board", {at.x + dx / 2, at.y - 4, 0}, {0, 0, 0}, {dx - 40, 8, 60});
        ground_->moveTo(at.x + dx, at.y);
    } else if (c == "rollers") {
        int n = int(number(t, 1));
        double d = number(t, 2);
        if (n < 1 || d < 20) fail("rollers N D: at least one roller, at least 20 across");
        // Rollers are spaced 6 apart, with 6 at both ends. For three of 40 across, w is 3 * 46 + 6
        // = 144 and the middles lie 26, 72 and 118 from the start. Their tops are level with the
        // road and their undersides 10 above the trough floor.
        double w = n * (d + 6) + 6, floor = at.y - d - 10;
        GroundPiece p;
        p.group = groupOf("ground");
        p.points = {{at.x, base_}, {at.x + w, base_}, {at.x + w, floor}, {at.x, floor}};
        ground_->addPiece(p);
        for (int i = 0; i < n; ++i)
            addObject("roller", {at.x + 6 + (d + 6) * i + d / 2, at.y - d / 2, 0}, {0, 0, 0}, {d, d, 60});
        ground_->moveTo(at.x + w, at.y);
    } else if (c == "end") {
        double dx = number(t, 1);
        sampled(dx, [](double) { return 0.0; });
        P2 e = ground_->cursor();
        GroundPiece w;
        w.group = ground_->group();
        w.points = {{e.x, base_}, {e.x + 60, base_}, {e.x + 60, e.y + WALL_HEIGHT}, {e.x, e.y + WALL_HEIGHT}};
        ground_->addPiece(w);
        // From here on the cursor stays put, so "@N" keeps meaning N from the road's end for the
        // objects and decoration that follow.
        ended_ = true;
    } else {
        fail("unknown command '" + c + "'");
    }
}

// Adds a block or a free outline at track depth without moving the road's cursor. Points may be
// given in either direction, since finish turns every outline counter-clockwise.
void CourseCompiler::setPiece(const Tokens& t) {
    const std::string& c = t[0];
    if (t.size() < 2) fail(c + " needs a group");
    std::string g = groupOf(t[1]);
    // Checked after the role is translated, so "bridge" is accepted on a tropical course if that
    // course lists "bridge1".
    if (std::find(course_->groups.begin(), course_->groups.end(), g) == course_->groups.end())
        fail("'" + t[1] + "' is not a material group of " + course_->id);
    GroundPiece p;
    p.group = g;
    p.zFront = NARROW_FRONT;
    p.zBack = NARROW_BACK;
    if (c == "block") {
        // x is the left edge, not the middle, and the block hangs down from top: top 100 and h 30
        // fill the heights from 70 to 100.
        double x = number(t, 2), top = number(t, 3), w = number(t, 4), h = number(t, 5);
        if (w < 4 || h < 4) fail("a block is at least 4 by 4");
        p.points = {{x, top - h}, {x + w, top - h}, {x + w, top}, {x, top}};
    } else {
        for (size_t i = 2; i < t.size(); ++i) {
            size_t comma = t[i].find(',');
            if (comma == std::string::npos) fail("piece points are written x,y");
            // Wrapped as a small command of its own so that number can parse both halves and quote
            // the faulty one in its message.
            Tokens xy{c, t[i].substr(0, comma), t[i].substr(comma + 1)};
            p.points.push_back({number(xy, 1), number(xy, 2)});
        }
        if (p.points.size() < 3 || p.points.size() > 8) fail("a piece has 3 to 8 points");
    }
    ground_->addPiece(p);
}

// Places objects on the ground as it stands at this line of the source, so the road and pieces
// under an object must come earlier. Resting objects get their middle at ground height plus half
// their own height, usually with a small clearance so they do not start out overlapping it.
void CourseCompiler::objectCommand(const Tokens& t) {
    const std::string& c = t[0];
    const std::string& env = course_->environment;
    double x = number(t, 1);
    // A height given as "y=N" is absolute, "y=^N" is N above the end of the road laid so far
    // (over a gap); a plain number is above the ground.
    auto height = [&](size_t i, double fallback) {
        // "y=^" has to be tested before "y=", which would match it too and then choke on the "^".
        // Neither form looks up the surface, which is what lets them work over a gap.
        if (i < t.size() && t[i].rfind("y=^", 0) == 0) return ground_->cursor().y + number({c, t[i].substr(3)}, 1);
        if (i < t.size() && t[i].rfind("y=", 0) == 0) return number({c, t[i].substr(2)}, 1);
        return surface(x) + number(t, i, fallback);
    };
    if (c == "checkpoint") {
        addObject("checkp", {x, surface(x) + 40, 0}, {}, {});
    } else if (c == "pickup" || c == "portal") {
        addObject(c == "pickup" ? "pickup_score" : "portal", {x, height(2, 35), 0}, {}, {});
    } else if (c == "pickups") {
        double x1 = number(t, 2);
        int n = int(number(t, 3));
        double h = number(t, 4, 35);
        for (int i = 0; i < n; ++i) {
            // Spreads n pickups evenly with one on each end: 0 to 100 with n = 5 gives 0, 25, 50,
            // 75 and 100. A single one sits at x, which also avoids dividing by zero. Each follows
            // its own ground, so one over a gap is an error.
            double xi = n == 1 ? x : x + (x1 - x) * i / (n - 1);
            addObject("pickup_score", {xi, surface(xi) + h, 0}, {}, {});
        }
    } else if (c == "car" || c == "boat" || c == "booth" || c == "groomer") {
        // hw and hh are half of len and high and must be changed together with them: hw sets how
        // much ground is searched, hh how high the middle is placed. An empty env means the object
        // is allowed on every course.
        struct Smash {
            const char *word, *prefix, *env;
            double hw, hh, len, high, deep;
        };
        static const Smash kinds[] = {
            {"car", "car", "", 20, 6.75, 40, 13.5, 18},
            {"boat", "boat", "tropical", 20, 6.75, 40, 13.5, 15},
            {"booth", "telephonebooth", "city", 21, 9, 42, 18, 18},
            {"groomer", "snowgroomer", "arctic", 45, 13.75, 90, 27.5, 40},
        };
        for (const Smash& k : kinds) {
            if (c != k.word) continue;
            if (*k.env && env != k.env) fail(std::string("a ") + c + " belongs only on " + k.env + " courses");
            double y = restOn(x, k.hw) + k.hh + 0.5;
            addObject(k.prefix, {x, y, 0}, {0, 0, 0}, {k.len, k.high, k.deep});
        }
    } else if (c == "barrel" || c == "barrels") {
        int rows = c == "barrel" ? 1 : int(number(t, 2));
        if (rows < 1 || rows > 5) fail("a barrel stack has 1 to 5 rows");
        double base = restOn(x, rows * 8.5 + 8);
        for (int r = 0; r < rows; ++r) {
            int count = rows - r;
            for (int i = 0; i < count; ++i) {
                // Centres each row over x with 17 between middles, one barrel fewer per row up.
                // Three rows give offsets of -17, 0 and 17, then -8.5 and 8.5, then 0: six
                // barrels.
                double bx = x + (i - (count - 1) / 2.0) * 17;
                addObject("barrel", {bx, base + 13.7 + r * 27.4, 0}, {0, 0, 0}, {16, 27, 16});
            }
        }
    } else if (c == "tires") {
        int n = int(number(t, 2, 1));
        double base = restOn(x, 12);
        // Tires are 14 high and stacked 14.3 apart, so 0.3 stays free between them and 0.2 under
        // the lowest.
        for (int i = 0; i < n; ++i) addObject("tire", {x, base + 7.2 + i * 14.3, 0}, {0, 0, 0}, {24, 14, 24});
    } else if (c == "containers") {
        int n = int(number(t, 2, 1)), top = int(number(t, 3, 0));
        if (n < 1 || top < 0 || top > n) fail("containers X BOTTOM [TOP]");
        // Containers are 100 long with 101 between middles, so half the row's width is 50.5 each:
        // two stand at -50.5 and 50.5 from x. The upper row is centred separately and may not be
        // longer than the lower one.
        double base = restOn(x, n * 50.5);
        for (int i = 0; i < n; ++i)
            addObject("container", {x + (i - (n - 1) / 2.0) * 101, base + 21.2, 0}, {0, 0, 0}, {100, 42, 40});
        for (int i = 0; i < top; ++i)
            addObject("container", {x + (i - (top - 1) / 2.0) * 101, base + 63.5, 0}, {0, 0, 0}, {100, 42, 40});
    } else if (c == "board") {
        double w = number(t, 2), a = number(t, 3, 0);
        addObject("board", {x, restOn(x, w / 2) + 3.5, 0}, {0, 0, a}, {w, 6, 40});
    } else if (c == "seesaw") {
        double w = number(t, 2), tilt = number(t, 3, 14);
        double lo, hi;
        if (!ground_->maxTop(x - w / 2, x + w / 2, &hi)) fail("no ground under the seesaw");
        lo = surface(x);
        // lo is the height at the pivot and hi the highest point under the board; more than 4
        // between them would leave the ground in the way of the swinging board.
        if (hi - lo > 4) fail("a seesaw stands on level ground");
        // Raises the pivot so the lowered end just clears the ground. For w = 100 and the default
        // tilt of 14 degrees, 50 * sin(14°) is about 12.1, so the pivot sits about 17.1 above lo.
        double pivot = lo + (w / 2) * std::sin(tilt * M_PI / 180) + 5;
        addObject("tipping_board", {x, pivot, 0}, {0, 0, tilt}, {w, 8, 60});
        GroundPiece s;
        s.group = groupOf("support");
        s.zFront = -40;
        s.zBack = 40;
        s.points = {{x - 24, lo - 2}, {x + 24, lo - 2}, {x, pivot - 7}};
        ground_->addPiece(s);
    } else if (c == "log") {
        double d = number(t, 2), l = number(t, 3, 100);
        if (d <= 0 || d >= 200) fail("a log is 1 to 199 across");
        addObject("moving_roller", {x, restOn(x, d / 2) + d / 2 + 0.5, 0}, {0, 0, 0}, {d, d, l});
    } else if (c == "wall") {
        double h = number(t, 2, 120);
        addObject("breakable_wall", {x, surface(x) + h / 2, 0}, {0, 0, 0}, {20, h, 120});
    } else if (c == "death") {
        double x1 = number(t, 2), top = number(t, 3);
        deathBox(x, x1, top, 20);
    } else if (c == "goal") {
        double y = surface(x);
        addObject("goal", {x, y + 40, 0}, {}, {});
        addObject("finishsign", {x, y, 0}, {}, {});
        // The ground must also reach 200 beyond the goal, or the lookup there fails the command.
        addObject("level_complete", {x + 200, surface(x + 200) + 40, 0}, {}, {});
    }
}

void CourseCompiler::decoCommand(const Tokens& t) {
    const std::string& env = course_->environment;
    // Builds one decoration if its footprint fits. With strict set, a bad spot is an error, as for
    // a single "deco"; otherwise it is skipped silently, so "scatter" can run across gaps. An
    // unknown kind fails either way.
    auto place = [&](const std::string& kind, double x, double z, double s, bool strict) {
        double hx, hz;
        if (!Scenery::footprint(kind, s, &hx, &hz)) fail("unknown decoration '" + kind + "'");
        double y = 2;
        if (kind != "moored") {
            // The whole footprint counts, not just its middle: at z 100 with a half depth of 30
            // the front would reach 70, which is too near.
            if (z - hz < SCENERY_NEAREST_Z || z + hz > ROAD_BACK) {
                if (strict) fail("decoration must stand between z " + CourseFiles::num(SCENERY_NEAREST_Z) + " and " +
                                 CourseFiles::num(ROAD_BACK));
                return;
            }
            // Stand on the lowest ground under the footprint, so nothing floats.
            int n = 8;
            y = 1e300;
            for (int i = 0; i <= n; ++i) {
                double g;
                // Samples nine points from edge to edge; a single one without ground rejects the
                // spot.
                if (!ground_->top(x - hx + 2 * hx * i / n, &g)) {
                    if (strict) fail("decoration at x " + CourseFiles::num(x) + " has no ground under it");
                    return;
                }
                y = std::min(y, g);
            }
        } else {
            double g;
            // Where the ground at x is higher than -5, a moored boat must be at or beyond the back
            // of the road; elsewhere it only has to keep clear of the car's plane. g is read only
            // after top has succeeded.
            if (z - hz < SCENERY_NEAREST_Z || (ground_->top(x, &g) && g > -5 && z < ROAD_BACK)) {
                if (strict) fail("moored boats float behind the road, off the shore");
                return;
            }
        }
        std::string error;
        if (!Scenery::build(kind, env, x, y, z, s, rng_, out_->meshes, &error)) fail(error);
    };
    const std::string& c = t[0];
    if (c == "deco") {
        if (t.size() < 4) fail("deco KIND X Z [SCALE]");
        place(t[1], number(t, 2), number(t, 3), number(t, 4, 1), true);
    } else if (c == "scatter") {
        if (t.size() < 7) fail("scatter KIND X0 X1 SPACING Z0 Z1 [S0 S1]");
        double x0 = number(t, 2), x1 = number(t, 3), sp = number(t, 4), z0 = number(t, 5), z1 = number(t, 6);
        double s0 = number(t, 7, 1), s1 = number(t, 8, s0);
        if (sp < 10) fail("scatter spacing is at least 10");
        // A spacing of 100 gives steps of 70 to 130. The lower limit on spacing keeps each step
        // well above zero, so the loop ends.
        for (double x = x0; x <= x1; x += sp * rng_.range(0.7, 1.3))
            place(t[1], x, rng_.range(z0, z1), rng_.range(s0, s1), false);
    } else if (c == "fence") {
        double x0 = number(t, 1), x1 = number(t, 2), z = number(t, 3), h = number(t, 4, 26);
        MeshBuilder& m = out_->meshes["transparent_a"];
        for (double x = x0; x < x1; x += 64) {
            double xe = std::min(x + 64, x1), ya, yb;
            // The fence follows the ground in lengths of 64, the last one cut short at x1. A
            // length with no ground at either of its ends is left out, which opens the fence at
            // gaps.
            if (ground_->top(x, &ya) && ground_->top(xe, &yb)) Scenery::fence(m, x, ya, xe, yb, z, h);
        }
    }
}

void CourseCompiler::command(const Tokens& t) {
    static const char* roads[] = {"road", "group", "flat", "slope", "curve", "hill", "kicker", "step",
                                  "gap", "bridge", "swing", "rollers", "end"};
    // A word added here also needs its branch in objectCommand, which simply returns when no
    // branch matches.
    static const char* objects[] = {"checkpoint", "pickup", "pickups", "portal", "car", "boat", "booth",
                                    "groomer", "barrel", "barrels", "tires", "containers", "board", "seesaw",
                                    "log", "wall", "death", "goal"};
    const std::string& c = t[0];
    for (const char* r : roads)
        if (c == r) {
            P2 a = ground_->cursor();
            roadCommand(t);
            P2 b = ground_->cursor();
            // Reached only when the command succeeded, so layout holds nothing for a line that
            // failed.
            layout_.push_back(std::to_string(line_) + ": " + c + " " + CourseFiles::num(a.x) + "," + CourseFiles::num(a.y) +
                              " -> " + CourseFiles::num(b.x) + "," + CourseFiles::num(b.y));
            return;
        }
    if (c == "block" || c == "piece") return setPiece(t);
    for (const char* o : objects)
        if (c == o) return objectCommand(t);
    if (c == "deco" || c == "scatter" || c == "fence") return decoCommand(t);
    fail("unknown command '" + c + "'");
}

namespace {
// Which edges of each piece lie wholly along an edge of another piece of the same depth that
// runs the other way: the other piece lies against it there, so a wall along it is inside the
// ground. Neighbouring steps of the road meet like that, and at a step the lower side lies
// against the taller one. Such walls are never seen, yet a renderer still fills them behind
// the surface in front of them: the ground is deep, and those fills came to several times the
// screen.
std::vector<std::vector<bool>> hiddenEdges(const std::vector<GroundPiece>& pieces) {
    struct Side {
        size_t piece, edge;
        P2 a, b;
    };
    std::vector<Side> sides;
    std::vector<std::vector<bool>> hidden;
    for (size_t p = 0; p < pieces.size(); ++p) {
        const std::vector<P2>& ring = pieces[p].points;
        hidden.emplace_back(ring.size(), false);
        for (size_t i = 0; i < ring.size(); ++i) sides.push_back({p, i, ring[i], ring[(i + 1) % ring.size()]});
    }
    // Whether side o runs back over the whole of side s, on the same line.
    auto coversBack = [](const Side& s, const Side& o) {
        constexpr double eps = 1e-6;
        const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
        if (len < eps) return false;
        const P2 u{(s.b.x - s.a.x) / len, (s.b.y - s.a.y) / len};
        const P2 ac{o.a.x - s.a.x, o.a.y - s.a.y}, ad{o.b.x - s.a.x, o.b.y - s.a.y};
        // u has length 1, so these cross products are the distances of o's two ends from the line
        // through s.
        if (std::fabs(u.x * ac.y - u.y * ac.x) > eps || std::fabs(u.x * ad.y - u.y * ad.x) > eps) return false;
        // o starts at or beyond s's end and ends at or before its start.
        return u.x * ac.x + u.y * ac.y >= len - eps && u.x * ad.x + u.y * ad.y <= eps;
    };
    for (const Side& s : sides) {
        const GroundPiece& p = pieces[s.piece];
        for (const Side& o : sides) {
            const GroundPiece& q = pieces[o.piece];
            if (o.piece == s.piece || q.zFront != p.zFront || q.zBack != p.zBack || !coversBack(s, o)) continue;
            hidden[s.piece][s.edge] = true;
            break;
        }
    }
    return hidden;
}
} // namespace

// Builds the front face, then a strip from zFront to zBack along each visible edge. There is no
// back face. Edges are sorted by their normal: above 0.5 in y, meaning slopes under 60 degrees, is
// a top surface, below -0.5 an underside, and the rest are walls.
void CourseCompiler::meshPiece(const GroundPiece& piece, const std::vector<bool>& hidden) {
    MeshBuilder& m = out_->meshes[piece.group];
    bool bridge = piece.group == "bridge" || piece.group == "bridge1";
    double ymin = 1e300, ymax = -1e300;
    for (const P2& p : piece.points) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    auto frontUv = [&](P2 p) -> MeshBuilder::Vertex {
        Vec3 v{p.x, p.y, piece.zFront};
        // Bridges share one texture between two faces: the front takes v from 0.75 to 1 and the
        // top from 0 to 0.75. The max keeps a very thin piece from dividing by zero.
        if (bridge) return {v, p.x / 256, 0.75 + 0.25 * (p.y - ymin) / std::max(1.0, ymax - ymin)};
        return {v, p.x / 256, p.y / 256};
    };
    std::vector<MeshBuilder::Vertex> front;
    for (const P2& p : piece.points) front.push_back(frontUv(p));
    m.facing(front, {0, 0, -1});
    size_t n = piece.points.size();
    for (size_t i = 0; i < n; ++i) {
        P2 a = piece.points[i], b = piece.points[(i + 1) % n];
        double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
        if (len < 1e-6) continue;
        Vec3 normal{ey / len, -ex / len, 0}; // outward for a counter-clockwise ring
        if (normal.y < -0.5 || hidden[i]) continue; // undersides and walls inside the ground are never seen
        double zf = piece.zFront, zb = piece.zBack;
        std::vector<MeshBuilder::Vertex> q;
        if (normal.y > 0.5) {
            double us = bridge ? 128 : 256;
            auto v = [&](P2 p, double z) {
                double vv = bridge ? 0.75 * (z - zf) / (zb - zf) : z / 256;
                return MeshBuilder::Vertex{{p.x, p.y, z}, p.x / us, vv};
            };
            q = {v(a, zf), v(b, zf), v(b, zb), v(a, zb)};
        } else {
            auto v = [&](P2 p, double z) { return MeshBuilder::Vertex{{p.x, p.y, z}, z / 256, p.y / 256}; };
            q = {v(a, zf), v(b, zf), v(b, zb), v(a, zb)};
        }
        m.facing(q, normal);
    }
}

void CourseCompiler::finish() {
    if (!ground_->started()) fail("the course has no road");
    if (!ended_) fail("the road has no 'end'");
    // Works on copies, so turning an outline round leaves the ground model as it was. All pieces
    // must be in out_ before hiddenEdges runs, because it compares each with the others.
    for (GroundPiece p : ground_->pieces()) {
        // Every piece counter-clockwise, as the outline format and the meshes expect.
        double area = 0;
        for (size_t i = 0; i < p.points.size(); ++i) {
            P2 a = p.points[i], b = p.points[(i + 1) % p.points.size()];
            // Sums to twice the signed area, which is negative for a clockwise outline.
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(p.points.begin(), p.points.end());
        out_->pieces.push_back(p);
    }
    const std::vector<std::vector<bool>> hidden = hiddenEdges(out_->pieces);
    for (size_t i = 0; i < out_->pieces.size(); ++i) meshPiece(out_->pieces[i], hidden[i]);
    // Checks both ways: every group the course lists must have some mesh, and every mesh,
    // including those made by fences and decoration, must belong to a listed group.
    for (const std::string& g : course_->groups)
        if (out_->meshes[g].empty()) fail("material group '" + g + "' has nothing in it");
    for (auto it = out_->meshes.begin(); it != out_->meshes.end(); ++it)
        if (std::find(course_->groups.begin(), course_->groups.end(), it->first) == course_->groups.end())
            fail("'" + it->first + "' is not a material group of " + course_->id);
}

// Resets the output and the counters, reads the source, then runs finish. When it returns false,
// out may hold a partly built course.
bool CourseCompiler::compile(const std::string& text, const std::string& sourceName, CourseData* out,
                             std::string* error) {
    *out = CourseData{};
    out_ = out;
    course_ = nullptr;
    counters_.clear();
    layout_.clear();
    ended_ = false;
    line_ = 0;
    std::unique_ptr<Ground> ground;
    std::string id, env;
    uint64_t seed = 1;
    bool haveBase = false;
    try {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_;
            size_t hash = raw.find('#');
            if (hash != std::string::npos) raw.resize(hash);
            std::istringstream words(raw);
            Tokens t;
            for (std::string w; words >> w;) t.push_back(w);
            if (t.empty()) continue;
            // A header word with the wrong number of arguments is not handled here and ends up as
            // an error further down.
            if (t[0] == "course" && t.size() == 2) {
                id = t[1];
                course_ = config_.find(id);
                if (!course_) fail("the course settings list no course '" + id + "'");
                out->id = id;
                out->environment = course_->environment;
                continue;
            }
            if (!course_) fail("the source must begin with 'course ID'");
            if (t[0] == "env" && t.size() == 2) {
                if (t[1] != course_->environment)
                    fail("the course settings put " + id + " in '" + course_->environment + "', not '" + t[1] + "'");
                continue;
            }
            if (t[0] == "seed" && t.size() == 2) {
                seed = uint64_t(number(t, 1));
                // Restarts the random numbers from this line on, so a seed affects only the
                // decoration that follows it.
                rng_ = Rng(seed);
                continue;
            }
            if (t[0] == "base" && t.size() == 2) {
                if (ground) fail("'base' comes before the road");
                base_ = number(t, 1);
                haveBase = true;
                continue;
            }
            // The first line that is not a header creates the ground and fixes its base, whichever
            // command it is; "base" is refused from then on.
            if (!ground) {
                if (!haveBase) base_ = course_->environment == "tropical" ? -160 : -600;
                ground = std::make_unique<Ground>(base_);
                ground_ = ground.get();
            }
            command(t);
        }
        if (!course_) fail("the source names no course");
        if (!ground) fail("the course has no road");
        line_ = 0;
        finish();
    } catch (const std::exception& e) {
        *error = sourceName + (line_ ? ":" + std::to_string(line_) : std::string()) + ": " + e.what();
        // The ground belongs to this call and is destroyed on return, so the member pointer must
        // be cleared on both ways out.
        ground_ = nullptr;
        return false;
    }
    ground_ = nullptr;
    return true;
}
