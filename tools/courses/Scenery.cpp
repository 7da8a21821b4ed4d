/*
 * Draws one piece of decoration as simple geometry, spread over the mesh groups that its
 * environment uses. build() matches the kind by name, asks groupFor() through need() for a part's
 * group, and adds boxes, lumps, roofs or a hull to that group's builder in meshes. Random
 * variation comes from the caller's rng, so the number and order of draws in a branch affect
 * whatever is drawn from it later. footprint() reads its sizes from a separate table that has to
 * be kept in step with build().
 */
#include "Scenery.h"

#include <cmath>
#include <vector>

namespace {
using V = MeshBuilder::Vertex;

// Quarters of a picture. Since v = 0 is the bottom row, the two top quarters take v from 0.5 to 1.
const UvRect TL{0, 0.5, 0.5, 1}, TR{0.5, 0.5, 1, 1}, BL{0, 0, 0.5, 0.5}, BR{0.5, 0, 1, 0.5};
const UvRect WHOLE{0, 0, 1, 1};

struct Kind {
    const char* name;
    double halfX, halfZ; // at scale 1
};
// Repeats the sizes used in build(), so a change there needs one here. The palm's 100 is the
// largest lean of 25 plus the longest frond of 75. Fixed trims are not counted, such as eaves that
// stand 6 out.
const Kind KINDS[] = {
    {"house", 70, 50}, {"tower", 60, 60}, {"palm", 100, 100}, {"bush", 28, 22}, {"rock", 34, 28},
    {"crate", 14, 14}, {"cargo", 50, 20}, {"sign", 50, 6}, {"shack", 55, 40}, {"stall", 45, 30},
    {"moored", 40, 15}, {"barrier", 40, 8}, {"iceblock", 30, 26}, {"dune", 120, 60}, {"snowbank", 110, 55},
    {"lamp", 6, 6},
};

// The group each environment draws a kind's parts in; empty when the environment has none.
std::string groupFor(const std::string& part, const std::string& env) {
    bool d = env == "desert", t = env == "tropical", c = env == "city", a = env == "arctic";
    if (part == "house") return d ? "desert_house" : a ? "arctic_house" : c ? "city_building" : "";
    if (part == "tower") return c ? "city_building2" : "";
    if (part == "palm") return t ? "palm" : "";
    if (part == "grass") return t ? "tropic_grass" : "";
    if (part == "rock") return t ? "rock" : a ? "arctic_rock" : "";
    if (part == "props") return d ? "d_props1" : t ? "b_props1" : c ? "city_props" : a ? "a_props1" : "";
    // The last choice has no test for arctic, so ground has a group in every environment.
    if (part == "ground") return d ? "desert_sand" : t ? "sand" : c ? "city_road" : "snow";
    if (part == "ice") return a ? "ice" : "";
    if (part == "metal") return t ? "" : "metal_plate";
    if (part == "boxes") return t ? "" : "boxes";
    return part; // container, planks, transparent_a: every environment has these
}

// A lump: a ring of points around a peak, radii jittered; flat-shaded facets.
void lump(MeshBuilder& m, double x, double y, double z, double rx, double h, double rz, int sides, Rng& rng,
          double uvScale, bool jitter) {
    // Two rings and a peak make the lump: low at the base, mid at 0.7 of the radius and turned by
    // 0.3 radians. There is no bottom face, which is why callers pass a y a little below the
    // ground.
    std::vector<Vec3> mid(sides), low(sides);
    for (int i = 0; i < sides; ++i) {
        double a = 2 * M_PI * i / sides;
        // One factor serves both rings, so a side bulges or shrinks as a whole. With jitter a lump
        // takes 2 * sides + 1 draws, 15 for a bush with 7 sides; without it, none.
        double j = jitter ? rng.range(0.8, 1.15) : 1.0;
        low[i] = {x + std::cos(a) * rx * j, y, z + std::sin(a) * rz * j};
        mid[i] = {x + std::cos(a + 0.3) * rx * 0.7 * j, y + h * (jitter ? rng.range(0.5, 0.75) : 0.6),
                  z + std::sin(a + 0.3) * rz * 0.7 * j};
    }
    Vec3 peak{x + (jitter ? rng.range(-0.15, 0.15) * rx : 0), y + h, z};
    // With x alone, facets that run along z would show one stretched column of the picture.
    auto uv = [&](Vec3 p) { return V{p, (p.x + p.z) / uvScale, p.y / uvScale}; };
    for (int i = 0; i < sides; ++i) {
        int k = (i + 1) % sides;
        // polygon() does not check the side, so the order is set by hand: from k back to i and
        // then up faces outward.
        m.polygon({uv(low[k]), uv(low[i]), uv(mid[i]), uv(mid[k])});
        m.triangle(uv(mid[k]), uv(mid[i]), uv(peak));
    }
}

// A prism with a gable roof: walls show `wall` whole per face, the roof slopes `roof`.
void gableHouse(MeshBuilder& walls, MeshBuilder& roof, double x, double y, double z, double hx, double h, double hz,
                double ridge, const UvRect& roofRect) {
    walls.boxWhole({x - hx, y, z - hz}, {x + hx, y + h, z + hz}, WHOLE);
    double top = y + h, peak = top + ridge, ox = hx + 6, oz = hz + 6;
    Vec3 fl{x - ox, top, z - oz}, fr{x + ox, top, z - oz}, bl{x - ox, top, z + oz}, br{x + ox, top, z + oz};
    Vec3 pl{x - ox, peak, z}, pr{x + ox, peak, z};
    const UvRect& r = roofRect;
    roof.facing({{fl, r.u0, r.v0}, {fr, r.u1, r.v0}, {pr, r.u1, r.v1}, {pl, r.u0, r.v1}}, {0, 1, -1});
    // Starts at br, so the picture runs from +x to -x and is not mirrored when seen from behind.
    roof.facing({{br, r.u0, r.v0}, {bl, r.u1, r.v0}, {pl, r.u1, r.v1}, {pr, r.u0, r.v1}}, {0, 1, 1});
    // gable ends
    walls.facing({{{x - hx, top, z + hz}, 0, 0}, {{x - hx, top, z - hz}, 1, 0}, {{x - hx, peak - 4, z}, 0.5, 0.3}}, {-1, 0, 0});
    // The tip stops 4 below the ridge to stay under the roof slopes.
    walls.facing({{{x + hx, top, z - hz}, 0, 0}, {{x + hx, top, z + hz}, 1, 0}, {{x + hx, peak - 4, z}, 0.5, 0.3}}, {1, 0, 0});
}

// A boat hull in the three-view layout over 80 x 27 x 30 (side view over the top half, the view
// from above in the bottom-left quarter).
void boatHull(MeshBuilder& m, double x, double y, double z, double s) {
    // Half sizes. y is the middle of the hull's height, not its base: at s = 1 the keel lies 13.5
    // below it.
    double L = 40 * s, H = 13.5 * s, W = 15 * s;
    // The deck, at y + 0.2 * H, is 1.2 / 2 = 0.6 of the way up the hull and so gets v = 0.5 + 0.5
    // * 0.6 = 0.8.
    auto side = [&](Vec3 p) { return V{p, 0.5 + (p.x - x) / (2 * L), 0.5 + 0.5 * (p.y - (y - H)) / (2 * H)}; };
    auto above = [&](Vec3 p) { return V{p, 0.25 + (p.x - x) / (4 * L), 0.25 + (p.z - z) / (4 * W)}; };
    double deck = y + H * 0.2, keel = y - H;
    // outline from above: stern square, bow pointed
    Vec3 sf{x - L, deck, z - W}, sb{x - L, deck, z + W}, mf{x + L * 0.4, deck, z - W}, mb{x + L * 0.4, deck, z + W};
    Vec3 bow{x + L, deck, z};
    Vec3 ksf{x - L * 0.9, keel, z - W * 0.5}, ksb{x - L * 0.9, keel, z + W * 0.5}, kbow{x + L * 0.7, keel, z};
    m.facing({above(sf), above(sb), above(mb), above(bow), above(mf)}, {0, 1, 0}); // deck
    // These corners do not lie in one plane. The summed normal chooses the side, and the fan from
    // the first corner decides where the hull folds.
    m.facing({side(ksf), side(kbow), side(bow), side(mf), side(sf)}, {0, 0, -1});
    m.facing({side(ksb), side(sb), side(mb), side(bow), side(kbow)}, {0, 0, 1});
    m.facing({side(ksf), side(sf), side(sb), side(ksb)}, {-1, 0, 0}); // stern
    // console
    double c0 = x - L * 0.2, c1 = x + L * 0.1;
    m.boxWhole({c0, deck, z - W * 0.5}, {c1, deck + H * 0.9, z + W * 0.5}, {0.35, 0.75, 0.55, 0.95});
}
} // namespace

bool Scenery::footprint(const std::string& kind, double s, double* halfX, double* halfZ) {
    for (const Kind& k : KINDS)
        if (kind == k.name) {
            *halfX = k.halfX * s;
            *halfZ = k.halfZ * s;
            return true;
        }
    // An unknown kind leaves *halfX and *halfZ as they were, so test the result before using them.
    return false;
}

void Scenery::fence(MeshBuilder& m, double x0, double y0, double x1, double y1, double z, double height) {
    // One repeat per 128 units measured along the slope: a strip 320 long gets u = 2.5.
    double len = std::hypot(x1 - x0, y1 - y0), u = len / 128;
    m.twoSided({{{x0, y0, z}, 0, 0}, {{x1, y1, z}, u, 0}, {{x1, y1 + height, z}, u, 1}, {{x0, y0 + height, z}, 0, 1}});
}

// Branches ask for their groups before they draw from rng or add geometry, so a failed call leaves
// the random sequence and the triangles unchanged.
bool Scenery::build(const std::string& kind, const std::string& env, double x, double y, double z, double s, Rng& rng,
                    std::map<std::string, MeshBuilder>& meshes, std::string* error) {
    // meshes[g] makes an empty builder on first use. A std::map does not move its elements, so a
    // pointer from here stays valid while a branch opens further groups.
    auto need = [&](const std::string& part) -> MeshBuilder* {
        std::string g = groupFor(part, env);
        if (g.empty()) {
            *error = "'" + kind + "' has no look in " + env + " courses";
            return nullptr;
        }
        return &meshes[g];
    };
    if (kind == "house") {
        MeshBuilder* walls = need("house");
        if (!walls) return false;
        double hx = 70 * s, hz = 50 * s, h = 90 * s;
        if (env == "arctic") {
            gableHouse(*walls, meshes["snow"], x, y, z, hx, h, hz, 45 * s, WHOLE);
        } else if (env == "city") {
            walls->boxWhole({x - hx, y, z - hz}, {x + hx, y + h * 2, z + hz}, WHOLE);
            meshes["metal_plate"].boxPlanar({x - hx - 3, y + h * 2, z - hz - 3}, {x + hx + 3, y + h * 2 + 6, z + hz + 3}, 64);
        } else {
            // adobe: flat roof with a parapet and beams sticking out
            walls->boxWhole({x - hx, y, z - hz}, {x + hx, y + h, z + hz}, WHOLE);
            // The parapet is only 8 high, so it takes the top tenth of the wall picture instead of
            // squeezing in all of it.
            walls->boxWhole({x - hx - 2, y + h, z - hz - 2}, {x + hx + 2, y + h + 8, z + hz + 2}, {0, 0.9, 1, 1});
            // Of the environments with a house group only desert gets this far, so its props group
            // is named outright.
            MeshBuilder& wood = meshes["d_props1"];
            for (int i = 0; i < 4; ++i) {
                // Centres each beam in a quarter of the wall: with hx = 70 they stand at -52.5,
                // -17.5, 17.5 and 52.5 from x.
                double bx = x - hx + (i + 0.5) * 2 * hx / 4;
                wood.boxWhole({bx - 3, y + h - 12, z - hz - 10}, {bx + 3, y + h - 6, z - hz}, TL);
            }
        }
        return true;
    }
    if (kind == "tower") {
        MeshBuilder* m = need("tower");
        if (!m) return false;
        double hx = 60 * s, hz = 60 * s, h = rng.range(260, 420) * s;
        // v counts whole repeats, so the picture is not cut off at the roof. s cancels out: a
        // height of 330 * s gives 330 / 120 = 2.75, rounded to 3.
        m->boxWhole({x - hx, y, z - hz}, {x + hx, y + h, z + hz}, {0, 0, 1, std::round(h / (2 * hx))});
        meshes["metal_plate"].boxPlanar({x - hx + 10, y + h, z - hz + 10}, {x + hx - 10, y + h + 14, z + hz - 10}, 64);
        return true;
    }
    if (kind == "palm") {
        MeshBuilder* m = need("palm");
        if (!m) return false;
        double h = rng.range(110, 150) * s, lean = rng.range(-25, 25) * s, r = 6 * s;
        Vec3 crown{x + lean, y + h, z};
        const int sides = 6;
        for (int i = 0; i < sides; ++i) {
            double a0 = 2 * M_PI * i / sides, a1 = 2 * M_PI * (i + 1) / sides;
            // Starting 5 below y hides the trunk's open end in the ground.
            Vec3 b0{x + std::cos(a0) * r, y - 5, z + std::sin(a0) * r}, b1{x + std::cos(a1) * r, y - 5, z + std::sin(a1) * r};
            Vec3 t0{crown.x + std::cos(a0) * r * 0.6, crown.y, z + std::sin(a0) * r * 0.6};
            Vec3 t1{crown.x + std::cos(a1) * r * 0.6, crown.y, z + std::sin(a1) * r * 0.6};
            double u0 = double(i) / sides, u1 = double(i + 1) / sides;
            // The trunk takes the lower half of the picture and the fronds the upper. The corners
            // are ordered by hand, as in lump().
            m->polygon({{b1, u1, 0}, {b0, u0, 0}, {t0, u0, 0.5}, {t1, u1, 0.5}});
        }
        int fronds = 7;
        double spin = rng.range(0, M_PI);
        for (int i = 0; i < fronds; ++i) {
            double a = spin + 2 * M_PI * i / fronds, len = rng.range(55, 75) * s, w = 11 * s;
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            Vec3 side{-dir.z, 0, dir.x};
            Vec3 mid{crown.x + dir.x * len * 0.5, crown.y + 10 * s, crown.z + dir.z * len * 0.5};
            Vec3 tip{crown.x + dir.x * len, crown.y - 28 * s, crown.z + dir.z * len};
            Vec3 ml{mid.x + side.x * w, mid.y, mid.z + side.z * w}, mr{mid.x - side.x * w, mid.y, mid.z - side.z * w};
            // The fan starts at the crown, so the frond folds along the line from crown to tip,
            // its middle corners 10 * s above the crown and its tip 28 * s below.
            m->twoSided({{crown, 0.5, 0.5}, {ml, 0, 0.75}, {tip, 0.5, 1}, {mr, 1, 0.75}});
        }
        return true;
    }
    if (kind == "bush") {
        MeshBuilder* m = need("grass");
        if (!m) return false;
        lump(*m, x, y - 2, z, 28 * s, 26 * s, 22 * s, 7, rng, 128, true);
        return true;
    }
    if (kind == "rock") {
        MeshBuilder* m = need("rock");
        if (!m) return false;
        lump(*m, x, y - 4, z, 34 * s, 44 * s, 28 * s, 6, rng, 160, true);
        return true;
    }
    if (kind == "iceblock") {
        MeshBuilder* m = need("ice");
        if (!m) return false;
        lump(*m, x, y - 4, z, 30 * s, 70 * s, 26 * s, 5, rng, 128, true);
        return true;
    }
    if (kind == "dune" || kind == "snowbank") {
        MeshBuilder* m = need("ground");
        if (!m) return false;
        double hx = (kind == "dune" ? 120 : 110) * s;
        // Without jitter a dune takes nothing from rng. The depth of hx * 0.5 gives the 60 and 55
        // in KINDS.
        lump(*m, x, y - 6, z, hx, (kind == "dune" ? 45 : 38) * s, hx * 0.5, 9, rng, 256, false);
        return true;
    }
    if (kind == "crate") {
        MeshBuilder* m = need("boxes");
        if (!m) m = need("planks"); // tropical courses stack planked crates
        if (!m) return false;
        // A failed first need() has already filled *error, which must not outlive a crate that was
        // drawn.
        error->clear();
        double h = 28 * s;
        m->boxWhole({x - h / 2, y, z - h / 2}, {x + h / 2, y + h, z + h / 2}, WHOLE);
        if (rng.uniform() < 0.5)
            m->boxWhole({x - h * 0.35 + 3, y + h, z - h * 0.35}, {x + h * 0.35 + 3, y + h * 1.7, z + h * 0.35}, WHOLE);
        return true;
    }
    if (kind == "cargo") {
        MeshBuilder* m = need("container");
        if (!m) return false;
        m->boxWhole({x - 50 * s, y, z - 20 * s}, {x + 50 * s, y + 42 * s, z + 20 * s}, WHOLE);
        // The shift is drawn only for a stacked pair, so a cargo piece takes one or two numbers
        // from rng.
        if (rng.uniform() < 0.6) {
            double dx = rng.range(-20, 20) * s;
            m->boxWhole({x - 50 * s + dx, y + 42 * s, z - 20 * s}, {x + 50 * s + dx, y + 84 * s, z + 20 * s}, WHOLE);
        }
        return true;
    }
    if (kind == "sign") {
        MeshBuilder* board = need("metal");
        MeshBuilder* props = board ? need("props") : nullptr;
        // Tropical has no metal group, so board is null and props is not even asked for. Posts and
        // board then share one mesh.
        if (!props) {
            board = &meshes["planks"]; // tropical signs are planked
            props = &meshes["planks"];
            error->clear();
        }
        double hx = 50 * s, h = 60 * s;
        for (double px : {x - hx * 0.7, x + hx * 0.7}) props->boxWhole({px - 3, y, z - 3}, {px + 3, y + h, z + 3}, BR);
        board->boxWhole({x - hx, y + h, z - 4}, {x + hx, y + h + 40 * s, z + 4}, WHOLE);
        return true;
    }
    if (kind == "shack") {
        // Planks exist in every environment, so no test is needed. Walls and roof can share a
        // builder because both only append.
        MeshBuilder& m = meshes["planks"];
        gableHouse(m, m, x, y, z, 55 * s, 55 * s, 40 * s, 30 * s, WHOLE);
        return true;
    }
    if (kind == "stall") {
        MeshBuilder* m = need("props");
        if (!m) return false;
        double hx = 45 * s, hz = 30 * s, h = 55 * s;
        const UvRect wood = env == "desert" ? TL : env == "arctic" ? BL : BR;
        const UvRect cloth = env == "desert" ? TR : TL;
        for (double px : {x - hx, x + hx})
            for (double pz : {z - hz, z + hz}) m->boxWhole({px - 3, y, pz - 3}, {px + 3, y + h, pz + 3}, wood);
        m->boxWhole({x - hx, y, z - hz}, {x + hx, y + 22 * s, z + hz}, wood); // counter
        // The awning falls from h + 14 * s at the front to h at the back. It is a single sheet,
        // hence twoSided().
        Vec3 a{x - hx - 8, y + h + 14 * s, z - hz - 12}, b{x + hx + 8, y + h + 14 * s, z - hz - 12};
        Vec3 c{x + hx + 8, y + h, z + hz + 4}, d{x - hx - 8, y + h, z + hz + 4};
        const UvRect& r = cloth;
        m->twoSided({{a, r.u0, r.v0}, {b, r.u1, r.v0}, {c, r.u1, r.v1}, {d, r.u0, r.v1}});
        return true;
    }
    if (kind == "moored") {
        // need("props") would succeed in all four environments, so the limit to tropical has to be
        // tested by name.
        if (env != "tropical") {
            *error = "'moored' boats lie only off tropical shores";
            return false;
        }
        boatHull(meshes["b_props1"], x, y, z, s);
        return true;
    }
    if (kind == "barrier") {
        MeshBuilder* m = need("props");
        if (!m) return false;
        double hx = 40 * s, h = 22 * s;
        UvRect face = env == "city" ? TL : env == "arctic" ? TL : TR;
        m->boxWhole({x - hx, y + 8 * s, z - 4}, {x + hx, y + h, z + 4}, face);
        for (double px : {x - hx + 6, x + hx - 6}) m->boxWhole({px - 3, y, z - 6}, {px + 3, y + 8 * s, z + 6}, BR);
        return true;
    }
    if (kind == "lamp") {
        MeshBuilder* m = need("props");
        if (!m) return false;
        double h = 140 * s;
        m->boxWhole({x - 3, y, z - 3}, {x + 3, y + h, z + 3}, BR);
        // The arm takes up the top 6 units of the pole's height and reaches 30 * s towards +x.
        m->boxWhole({x - 3, y + h - 6, z - 3}, {x + 30 * s, y + h, z + 3}, BR);
        return true;
    }
    *error = "unknown decoration '" + kind + "'";
    return false;
}
