// The generated models, read back the way the game reads them: as OBJ text.
#include "ModelCatalog.h"

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {
constexpr double kFree = std::numeric_limits<double>::quiet_NaN();

struct Face {
    glm::dvec3 p[3];
    glm::dvec3 n;
    glm::dvec2 uv[3];
};

struct Parsed {
    int shapes = 0;
    std::vector<Face> faces;
    glm::dvec3 lo{1e30}, hi{-1e30};
};

Parsed parse(const std::string& name) {
    const ModelDefinition* def = ModelCatalog::find(name);
    EXPECT_NE(def, nullptr) << name;
    Parsed out;
    if (!def) return out;
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    EXPECT_TRUE(reader.ParseFromString(def->build().toObj(name), "", config)) << name << ": " << reader.Error();
    EXPECT_EQ(reader.Warning(), "") << name;
    const auto& a = reader.GetAttrib();
    out.shapes = static_cast<int>(reader.GetShapes().size());
    for (const auto& shape : reader.GetShapes()) {
        size_t base = 0;
        for (unsigned char count : shape.mesh.num_face_vertices) {
            EXPECT_EQ(count, 3) << name;
            Face f{};
            for (int i = 0; i < 3 && i < count; ++i) {
                const auto& idx = shape.mesh.indices[base + i];
                EXPECT_GE(idx.normal_index, 0) << name;
                EXPECT_GE(idx.texcoord_index, 0) << name;
                if (idx.normal_index < 0 || idx.texcoord_index < 0) return out;
                f.p[i] = {a.vertices[3 * idx.vertex_index], a.vertices[3 * idx.vertex_index + 1],
                          a.vertices[3 * idx.vertex_index + 2]};
                f.uv[i] = {a.texcoords[2 * idx.texcoord_index], a.texcoords[2 * idx.texcoord_index + 1]};
                // One normal per face (flat shading): every corner names the same one.
                glm::dvec3 n{a.normals[3 * idx.normal_index], a.normals[3 * idx.normal_index + 1],
                             a.normals[3 * idx.normal_index + 2]};
                if (i > 0) {
                    EXPECT_LT(glm::length(n - f.n), 1e-9) << name;
                }
                f.n = n;
                out.lo = glm::min(out.lo, f.p[i]);
                out.hi = glm::max(out.hi, f.p[i]);
            }
            out.faces.push_back(f);
            base += count;
        }
    }
    return out;
}

const char* const kGameModels[] = {
    "ObstacleCar", "ObstacleCarSmashed", "Barrel", "ObstacleTire", "Roller", "ObstacleContainer",
    "FinishSign", "ObstacleBoard", "SnowGroomer", "SnowGroomerSmashed", "ObstacleBoat", "ObstacleBoatSmashed",
    "ObstacleTelephoneBooth", "ObstacleTelephoneBoothSmashed", "ObstacleCylinder", "MonsterTire",
    "MonsterChassi", "MonsterBeetleChassi", "GhostBrovik"};

// Extents in the model's own units, where the game's bodies and placements fix them.
struct Extent {
    const char* name;
    glm::dvec3 lo, hi;
};
const Extent kExtents[] = {
    // standing barrel 16 x 27, lying one a circle of radius 8
    {"Barrel", {-8, -13.5, -8}, {8, 13.5, 8}},
    // tyre body 24 x 14
    {"ObstacleTire", {-12, -7, kFree}, {12, 7, kFree}},
    // scaled by diameter / 20 onto a circle body
    {"Roller", {-10, -10, kFree}, {10, 10, kFree}},
    // scaled by diameter / 10 and length / 100
    {"ObstacleCylinder", {-5, -5, -50}, {5, 5, 50}},
    // never scaled; the course lists give containers this size
    {"ObstacleContainer", {-50, -21, -20}, {50, 21, 20}},
    // scaled by size / (20, 1, 10)
    {"ObstacleBoard", {-10, -0.5, -5}, {10, 0.5, 5}},
    // placed with its foot on the ground
    {"FinishSign", {kFree, 0, kFree}, {kFree, kFree, kFree}},
    // bodies 80 x 27 (car, boat), 180 x 55 (groomer) and 70 x 30 (booth) before their scale
    {"ObstacleCar", {-40, -13.5, kFree}, {40, 13.5, kFree}},
    {"ObstacleBoat", {-40, -13.5, kFree}, {40, 13.5, kFree}},
    {"SnowGroomer", {-90, -27.5, kFree}, {90, 27.5, kFree}},
    {"ObstacleTelephoneBooth", {-35, -15, kFree}, {35, 15, kFree}},
    // broken forms still rest on the bottom of the same body
    {"ObstacleCarSmashed", {kFree, -13.5, kFree}, {kFree, kFree, kFree}},
    {"ObstacleBoatSmashed", {kFree, -13.5, kFree}, {kFree, kFree, kFree}},
    {"SnowGroomerSmashed", {kFree, -27.5, kFree}, {kFree, kFree, kFree}},
    {"ObstacleTelephoneBoothSmashed", {kFree, -15, kFree}, {kFree, kFree, kFree}},
    // wheel radius 10.2 at the size scale 0.85
    {"MonsterTire", {-12, -12, kFree}, {12, 12, kFree}},
    // the ghost's tyres hang at the wheel places: 18.7 below the chassis origin, radius 12
    {"GhostBrovik", {kFree, -30.7, kFree}, {kFree, kFree, kFree}},
};

void expectNear(const char* name, const char* what, double want, double got) {
    if (!std::isnan(want)) {
        EXPECT_NEAR(got, want, 0.05) << name << " " << what;
    }
}

std::string sourceDir() {
    const char* d = std::getenv("TORVEX_SOURCE_DIR");
    return d ? d : ".";
}

// Positions rounded to the written precision, as map keys.
std::tuple<long, long, long> key(const glm::dvec3& p) {
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}
} // namespace

TEST(ModelCatalogTest, HoldsExactlyTheModelsTheGameAsksFor) {
    std::set<std::string> wanted(std::begin(kGameModels), std::end(kGameModels));
    std::set<std::string> built;
    for (const auto& d : ModelCatalog::all()) built.insert(d.name);
    EXPECT_EQ(built, wanted);

    std::ifstream list(sourceDir() + "/tools/models/names.txt");
    ASSERT_TRUE(list) << "names.txt not found";
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) listed.insert(line);
    EXPECT_EQ(listed, wanted);
}

TEST(ModelCatalogTest, OutputIsTheSameEveryTime) {
    for (const auto& d : ModelCatalog::all()) EXPECT_EQ(d.build().toObj(d.name), d.build().toObj(d.name)) << d.name;
}

TEST(ModelGeometryTest, EveryModelIsOneFlatShadedTexturedObject) {
    for (const char* name : kGameModels) {
        Parsed m = parse(name);
        EXPECT_EQ(m.shapes, 1) << name;
        EXPECT_GT(m.faces.size(), 0u) << name;
        // Only the roller's picture repeats; every other model must stay on its picture.
        bool repeats = std::string(name) == "Roller";
        for (const auto& f : m.faces)
            for (const auto& uv : f.uv)
                if (!repeats) {
                    EXPECT_GE(uv.x, -1e-4) << name;
                    EXPECT_LE(uv.x, 1 + 1e-4) << name;
                    EXPECT_GE(uv.y, -1e-4) << name;
                    EXPECT_LE(uv.y, 1 + 1e-4) << name;
                }
    }
}

TEST(ModelGeometryTest, ExtentsFitTheBodiesAndPlacements) {
    for (const auto& e : kExtents) {
        Parsed m = parse(e.name);
        expectNear(e.name, "min x", e.lo.x, m.lo.x);
        expectNear(e.name, "min y", e.lo.y, m.lo.y);
        expectNear(e.name, "min z", e.lo.z, m.lo.z);
        expectNear(e.name, "max x", e.hi.x, m.hi.x);
        expectNear(e.name, "max y", e.hi.y, m.hi.y);
        expectNear(e.name, "max z", e.hi.z, m.hi.z);
    }
}

TEST(ModelGeometryTest, ModelsAreCentredOnTheirBodies) {
    // Everything but the finish sign (which stands on its foot) is centred on its origin
    // along the course, so the mesh sits where the body is.
    for (const char* name : kGameModels) {
        if (std::string(name) == "FinishSign" || std::string(name).find("Smashed") != std::string::npos) continue;
        Parsed m = parse(name);
        EXPECT_NEAR(m.lo.x + m.hi.x, 0.0, 0.1) << name;
        EXPECT_NEAR(m.lo.z + m.hi.z, 0.0, 0.1) << name;
    }
}

TEST(ModelGeometryTest, BrokenFormsAreCrushedVersionsOfTheWholeOnes) {
    const std::pair<const char*, const char*> pairs[] = {{"ObstacleCar", "ObstacleCarSmashed"},
                                                         {"ObstacleBoat", "ObstacleBoatSmashed"},
                                                         {"SnowGroomer", "SnowGroomerSmashed"},
                                                         {"ObstacleTelephoneBooth", "ObstacleTelephoneBoothSmashed"}};
    for (auto [whole, broken] : pairs) {
        Parsed a = parse(whole), b = parse(broken);
        glm::dvec3 size = a.hi - a.lo;
        // Clearly lower, yet about the same footprint: it is the same obstacle, flattened.
        EXPECT_LT(b.hi.y - b.lo.y, 0.85 * size.y) << broken;
        EXPECT_GT(b.hi.y - b.lo.y, 0.4 * size.y) << broken;
        for (int i : {0, 2}) {
            EXPECT_GT(b.lo[i], a.lo[i] - 0.1 * size[i]) << broken;
            EXPECT_LT(b.hi[i], a.hi[i] + 0.1 * size[i]) << broken;
        }
    }
}

TEST(ModelGeometryTest, NormalsAreUnitAndFacesWindOutwards) {
    for (const char* name : kGameModels) {
        Parsed m = parse(name);
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        double volume = 0.0;
        for (const auto& f : m.faces) {
            EXPECT_NEAR(glm::length(f.n), 1.0, 1e-3) << name;
            glm::dvec3 c = glm::cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
            ASSERT_GT(glm::length(c), 0.0) << name << ": degenerate face";
            // The written normal points the way the corners turn (counter-clockwise seen from outside).
            EXPECT_GT(glm::dot(glm::normalize(c), f.n), 0.99) << name;
            volume += glm::dot(f.p[0], glm::cross(f.p[1], f.p[2])) / 6.0;
            for (int i = 0; i < 3; ++i) ++edges[{key(f.p[i]), key(f.p[(i + 1) % 3])}];
        }
        // Closed parts with consistent winding: every edge is walked once each way.
        int unmatched = 0;
        for (const auto& [e, n] : edges) {
            auto back = edges.find({e.second, e.first});
            if (back == edges.end() || back->second != n) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << name;
        // ...and they enclose their volume from outside, not inside out.
        EXPECT_GT(volume, 0.0) << name;
    }
}

namespace {
// Two triangles in one plane overlap when no edge direction separates them.
bool overlapInPlane(const Face& a, const Face& b) {
    glm::dvec3 ax = glm::normalize(glm::cross(std::fabs(a.n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0), a.n));
    glm::dvec3 ay = glm::cross(a.n, ax);
    glm::dvec2 pa[3], pb[3];
    for (int i = 0; i < 3; ++i) {
        pa[i] = {glm::dot(a.p[i], ax), glm::dot(a.p[i], ay)};
        pb[i] = {glm::dot(b.p[i], ax), glm::dot(b.p[i], ay)};
    }
    for (const glm::dvec2* t : {pa, pb})
        for (int i = 0; i < 3; ++i) {
            glm::dvec2 e = t[(i + 1) % 3] - t[i];
            glm::dvec2 axis(-e.y, e.x);
            double loA = 1e30, hiA = -1e30, loB = 1e30, hiB = -1e30;
            for (int k = 0; k < 3; ++k) {
                loA = std::min(loA, glm::dot(pa[k], axis));
                hiA = std::max(hiA, glm::dot(pa[k], axis));
                loB = std::min(loB, glm::dot(pb[k], axis));
                hiB = std::max(hiB, glm::dot(pb[k], axis));
            }
            double eps = 1e-6 * glm::length(axis);
            if (hiA <= loB + eps || hiB <= loA + eps) return false;
        }
    return true;
}
} // namespace

TEST(ModelGeometryTest, NoTwoFacesLieOnTopOfEachOther) {
    // Faces of different parts that share a plane and a facing flicker when drawn.
    for (const char* name : kGameModels) {
        Parsed m = parse(name);
        int clashes = 0;
        for (size_t i = 0; i < m.faces.size(); ++i)
            for (size_t j = i + 1; j < m.faces.size(); ++j) {
                const Face &a = m.faces[i], &b = m.faces[j];
                if (glm::dot(a.n, b.n) < 0.9999) continue;
                if (std::fabs(glm::dot(a.n, a.p[0]) - glm::dot(a.n, b.p[0])) > 1e-3) continue;
                if (overlapInPlane(a, b)) ++clashes;
            }
        EXPECT_EQ(clashes, 0) << name;
    }
}

TEST(ModelGeometryTest, ChassisBodiesCoverTheirHullAndClearTheWheels) {
    Parsed tire = parse("MonsterTire");
    const double radius = tire.hi.y, halfWidth = tire.hi.z;
    // Wheel places on the chassis before the size scale: 26.35 along, 18.7 down, 22.95 across.
    const double along = 26.35, down = -18.7, across = 22.95;
    for (const char* name : {"MonsterChassi", "MonsterBeetleChassi"}) {
        Parsed m = parse(name);
        // The chassis body is a hexagon 56 long and 30 high about the origin.
        EXPECT_LE(m.lo.x, -28.0) << name;
        EXPECT_GE(m.hi.x, 28.0) << name;
        EXPECT_NEAR(m.hi.y, 15.0, 4.5) << name;
        EXPECT_GT(m.lo.y, down) << name << " hangs below the axles";
        for (const auto& f : m.faces)
            for (const auto& p : f.p)
                for (double sx : {-1.0, 1.0})
                    for (double sz : {-1.0, 1.0}) {
                        double r = std::hypot(p.x - sx * along, p.y - down);
                        bool inside = r < radius && std::fabs(p.z - sz * across) < halfWidth;
                        EXPECT_FALSE(inside) << name << " pokes into a tyre at " << p.x << "," << p.y << "," << p.z;
                    }
    }
}

TEST(ModelGeometryTest, FinishSignLeavesTheTrackClear) {
    // The vehicle drives through the sign along x; its tyres reach about 25 out from the
    // middle of the track and it stands well under 50 high.
    Parsed m = parse("FinishSign");
    for (const auto& f : m.faces)
        for (const auto& p : f.p)
            if (p.y < 50.0) {
                EXPECT_GE(std::fabs(p.z), 35.0) << p.x << "," << p.y << "," << p.z;
            }
}
