/*
 * Tests a course's zip entries against its settings and collects one line of text per problem
 * instead of stopping at the first. The entries are sorted by id, then meshes are compared with
 * the listed groups, and outline pieces that pass are put into a Ground. The object list comes
 * last, because its checkpoints are measured against that ground. Pieces and objects that fail are
 * reported and left out, so the later geometry works on finite numbers. A missing or unreadable
 * object list ends the check early.
 */
#include "CourseValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "CourseFiles.h"
#include "Ground.h"

const std::vector<std::string>& CourseValidator::kinds() {
    // kindOf takes the first entry that fits, so a new kind whose name begins with an existing
    // one, such as "barrel_big", must stand before it.
    static const std::vector<std::string> k = {
        "pickup_score", "checkp", "car", "boat", "telephonebooth", "snowgroomer", "death",
        "container", "barrel", "tire", "board", "tipping_board", "roller", "moving_roller",
        "breakable_wall", "hanging_board", "goal", "finishsign", "level_complete", "portal"};
    return k;
}

std::string CourseValidator::kindOf(const std::string& name) {
    // rfind with position 0 looks at the start of the name alone, so this is a prefix test:
    // "car_3" gives "car".
    for (const std::string& k : kinds())
        if (name.rfind(k, 0) == 0) return k;
    return "";
}

// Three kinds are tied to one environment each; any other non-empty kind passes, known or not, so
// callers get the kind from kindOf first.
bool CourseValidator::allowed(const std::string& kind, const std::string& env) {
    if (kind == "boat") return env == "tropical";
    if (kind == "telephonebooth") return env == "city";
    if (kind == "snowgroomer") return env == "arctic";
    return !kind.empty();
}

namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Problems of one ground piece, as Box2D will take it after the game sorts its points by angle.
std::string pieceProblem(const std::vector<P2>& pts) {
    if (pts.size() < 3 || pts.size() > 8) return "has " + std::to_string(pts.size()) + " points (3 to 8 allowed)";
    // This must come before the sort: a NaN angle would break the ordering std::sort relies on.
    for (const P2& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "has a coordinate that is not a number";
    P2 c{0, 0};
    // The mean of the points lies inside a convex piece, so sorting by the angle around it gives
    // counter-clockwise order.
    for (const P2& p : pts) c = {c.x + p.x / pts.size(), c.y + p.y / pts.size()};
    std::vector<P2> s = pts;
    // After this the order in the file no longer matters; points listed clockwise pass as well.
    std::sort(s.begin(), s.end(), [&](P2 a, P2 b) { return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x); });
    double area = 0;
    size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        P2 a = s[i], b = s[(i + 1) % n], d = s[(i + 2) % n];
        // Compares neighbours in sorted order, the ends of one edge.
        if (std::hypot(b.x - a.x, b.y - a.y) < 1) return "has two points closer than 1";
        // Cross product of two successive edges, positive for a left turn: a square with sides of
        // 10 gives 100 at each corner. The small tolerance lets three points on a straight line
        // pass.
        double turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        if (turn < -1e-6) return "is not convex";
        // The shoelace sum gives twice the area, which is why it is halved below. A strip of 10 by
        // 1 has area 10 and is too thin; 10 by 2 reaches 20 and passes.
        area += a.x * b.y - b.x * a.y;
    }
    if (area / 2 < 20) return "is too thin";
    return "";
}

// The number of vertex runs in an outline file, closed or not.
size_t vertexRuns(const std::string& text) {
    // Counts a run when it opens, whereas readStatics adds a piece when it closes, so the two
    // numbers differ for a run cut off at the end of the text.
    size_t runs = 0;
    bool prev = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        bool v = line.size() >= 2 && line[0] == 'v' && line[1] == ' ';
        if (v && !prev) ++runs;
        prev = v;
    }
    return runs;
}

// A group mesh: at least one face, every number finite, every index in range.
std::string meshProblem(const std::string& text) {
    std::istringstream in(text);
    size_t vertices = 0, faces = 0;
    std::vector<std::string> faceLines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("v ", 0) == 0) {
            std::istringstream f(line.substr(2));
            double x, y, z;
            if (!(f >> x >> y >> z) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                return "has a vertex that is not three numbers";
            ++vertices;
        } else if (line.rfind("f ", 0) == 0) {
            // Faces are kept until the whole text is read, so that their indices are tested
            // against the full vertex count.
            faceLines.push_back(line);
            ++faces;
        }
    }
    if (faces == 0) return "has no faces";
    for (const std::string& f : faceLines) {
        std::istringstream words(f.substr(2));
        int corners = 0;
        for (std::string w; words >> w; ++corners) {
            // strtol stops at a slash, so "7/2/3" counts as vertex 7. A word that does not begin
            // with a number gives 0 and is rejected, as are negative indices.
            long i = std::strtol(w.c_str(), nullptr, 10);
            if (i < 1 || size_t(i) > vertices) return "has a face with a vertex index out of range";
        }
        if (corners < 3) return "has a face with fewer than three corners";
    }
    return "";
}
} // namespace

std::vector<std::string> CourseValidator::check(const LevelConfig::Course& course, const std::vector<Entry>& entries) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& p) { problems.push_back(course.id + ": " + p); };

    // The map points into the caller's entries and copies no text.
    std::map<std::string, const std::string*> byId; // the first entry of each id, as the game keeps it
    for (const Entry& e : entries) {
        std::string id = CourseFiles::classify(e.first);
        if (id.empty()) continue;
        if (byId.count(id)) {
            problem("two entries are read as '" + id + "'; the game uses only the first");
            continue;
        }
        byId[id] = &e.second;
    }

    if (course.groups.size() < 2) problem("the course settings list fewer than two material groups");
    for (const std::string& g : course.groups) {
        // The settings may list these two among the groups, but they are not meshes and have their
        // own checks below.
        if (g == "statics" || g == "objects") continue;
        auto it = byId.find(g);
        if (it == byId.end()) {
            problem("material group '" + g + "' has no mesh in the zip");
            continue;
        }
        std::string why = meshProblem(*it->second);
        if (!why.empty()) problem("the mesh of '" + g + "' " + why);
    }
    // The opposite direction of the loop above: meshes in the zip that no listed group asks for.
    for (const auto& [id, text] : byId)
        if (id != "statics" && id != "objects" &&
            std::find(course.groups.begin(), course.groups.end(), id) == course.groups.end())
            problem("mesh '" + id + "' is not a material group the course settings list");

    // The base matters to lineTo alone. Here pieces come in through addPiece, so its value has no
    // effect on the heights.
    Ground ground(-1e9);
    auto statics = byId.find("statics");
    if (statics == byId.end()) {
        problem("no ground outline file");
    } else {
        std::vector<std::vector<P2>> pieces = CourseFiles::readStatics(*statics->second);
        if (pieces.empty()) problem("the ground outline has no pieces");
        // For example, a text ending in "v 1 2 0" without a newline has one run more than it has
        // pieces.
        if (vertexRuns(*statics->second) > pieces.size())
            problem("the last ground piece is not closed by a face line and would be dropped");
        for (size_t i = 0; i < pieces.size(); ++i) {
            std::string why = pieceProblem(pieces[i]);
            if (!why.empty()) {
                problem("ground piece " + std::to_string(i + 1) + " " + why);
                // A faulty piece is not added to the ground, so a checkpoint that stands on it
                // alone is also reported as having no ground.
                continue;
            }
            GroundPiece p;
            // The points are enough for Ground::top; group and depth keep their defaults.
            p.points = pieces[i];
            ground.addPiece(p);
        }
    }

    auto objectsEntry = byId.find("objects");
    if (objectsEntry == byId.end()) {
        problem("no object list");
        return problems;
    }
    std::vector<CourseObject> objects;
    std::string error;
    if (!CourseFiles::readObjects(*objectsEntry->second, &objects, &error)) {
        problem(error);
        return problems;
    }
    // These point into objects, which must not grow or be reordered from here on.
    std::vector<const CourseObject*> checkpoints, pickups, goals, solids;
    static const std::vector<std::string> solidKinds = {"car", "boat", "telephonebooth", "snowgroomer", "container",
                                                        "barrel", "tire", "board", "tipping_board", "roller",
                                                        "moving_roller", "breakable_wall", "hanging_board"};
    for (const CourseObject& o : objects) {
        std::string kind = kindOf(o.name);
        // Kind, environment and numbers are tested in this order, and the first failure drops the
        // object, so it gets one report here and takes no part in the counts and distances below.
        if (kind.empty()) {
            problem("object '" + o.name + "' is of no kind the game makes");
            continue;
        }
        if (!allowed(kind, course.environment)) {
            problem("object '" + o.name + "' does not belong in a " + course.environment + " course");
            continue;
        }
        if (!finite(o.pos) || !finite(o.rot) || !finite(o.size)) {
            problem("object '" + o.name + "' has a position, rotation or size that is not three numbers");
            continue;
        }
        if (kind == "checkp") checkpoints.push_back(&o);
        // Portals are held to the same distance from the start as score pickups.
        if (kind == "pickup_score" || kind == "portal") pickups.push_back(&o);
        if (kind == "goal") goals.push_back(&o);
        if (std::find(solidKinds.begin(), solidKinds.end(), kind) != solidKinds.end()) solids.push_back(&o);
    }
    if (checkpoints.size() < 4 || checkpoints.size() > 8)
        problem("has " + std::to_string(checkpoints.size()) + " checkpoints (4 to 8 wanted)");
    for (const CourseObject* c : checkpoints) {
        double top;
        if (!ground.top(c->pos.x, &top)) {
            problem("checkpoint '" + c->name + "' has no ground under it");
            continue;
        }
        // Measured from the highest ground at that x, so a checkpoint under an overhanging piece
        // comes out negative and is reported. With ground at 100, a checkpoint at 130 is too low
        // and one at 360 too high.
        double clearance = c->pos.y - top;
        if (clearance < CHECKPOINT_MIN_CLEARANCE)
            problem("checkpoint '" + c->name + "' is " + CourseFiles::num(clearance) + " above the ground (at least " +
                    CourseFiles::num(CHECKPOINT_MIN_CLEARANCE) + ")");
        else if (clearance > CHECKPOINT_MAX_CLEARANCE)
            problem("checkpoint '" + c->name + "' floats " + CourseFiles::num(clearance) + " above the ground");
        for (const CourseObject* s : solids) {
            double half = std::max(s->size.x, 24.0) / 2; // kinds listed without a size are still there
            // Two ranges of x overlap; height and rotation play no part. For a checkpoint at 1000
            // the range is 960 to 1120: a container 100 wide at 1160 begins at 1110 and is
            // reported, while one at 1170 just touches 1120 and passes.
            if (s->pos.x + half > c->pos.x - CHECKPOINT_CLEAR_BEHIND && s->pos.x - half < c->pos.x + CHECKPOINT_CLEAR_AHEAD)
                problem("checkpoint '" + c->name + "' puts the car onto '" + s->name + "'");
        }
    }
    const CourseObject* start = nullptr;
    // The start is the checkpoint with the lowest x, wherever it stands in the list; of two at the
    // same x the first is taken.
    for (const CourseObject* c : checkpoints)
        if (!start || c->pos.x < start->pos.x) start = c;
    if (start) {
        // The distance counts on both sides of 0: a start at 150 is reported, one at -250 is not.
        if (std::fabs(start->pos.x) < START_MIN_X)
            problem("the start checkpoint is at x " + CourseFiles::num(start->pos.x) + ", closer than " +
                    CourseFiles::num(START_MIN_X) + " to 0");
        for (const CourseObject* p : pickups)
            if (std::hypot(p->pos.x - start->pos.x, p->pos.y - start->pos.y) < START_PICKUP_CLEARANCE)
                problem("pickup '" + p->name + "' lies within reach of the start");
    }
    if (goals.size() != 1) problem("has " + std::to_string(goals.size()) + " goals (one wanted)");
    else if (start && goals[0]->pos.x <= start->pos.x) problem("the goal lies behind the start");
    return problems;
}
