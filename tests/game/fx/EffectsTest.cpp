/*
 * Tests the effect classes one at a time, without a running game. Sprites show a frame by changing
 * the texture coordinates of their own quad; puffs and explosions derive that frame from the
 * number of updates. The tire trail takes positions through onTireUpdate(), which lays edges and
 * ages the texture rows, while update() only counts. FXManager ties these together: it needs a
 * scene in its GraphicsComponents before makeParticles(), and a camera as well where snow is made.
 * The expected numbers are traced from fixed inputs, except for snow, which is checked against
 * ranges.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/GameSounds.h"
#include "game/GraphicsComponents.h"
#include "game/fx/AnimatedSprite3D.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "game/fx/FlatExplosion.h"
#include "game/fx/FxRandom.h"
#include "game/fx/Particle.h"
#include "game/fx/SnowParticle.h"
#include "game/fx/TireTrail.h"
#include "SoundLog.h"

using plat::scene::Vec3;

namespace {

// A new material on each call; a test that wants sprites to share one must keep the pointer.
auto material() { return std::make_shared<plat::scene::Material>(); }

// The horizontal texture range the sprite's quad shows, and whether it is upright (the top
// corners take the top of the picture, v = 1).
struct Span {
    float u0, u1;
};
// The corners run top left, top right, bottom right, bottom left, with u at the even places and v
// at the odd ones. Left corners must agree on u, and so must right ones, or the cell would be
// skewed.
Span span(const AnimatedSprite3D& s) {
    const auto& uv = s.quad->uvs;
    EXPECT_EQ(uv.size(), 8u);
    EXPECT_EQ(uv[1], 1.0f);
    EXPECT_EQ(uv[3], 1.0f);
    EXPECT_EQ(uv[5], 0.0f);
    EXPECT_EQ(uv[7], 0.0f);
    EXPECT_EQ(uv[0], uv[6]);
    EXPECT_EQ(uv[2], uv[4]);
    return {uv[0], uv[2]};
}

} // namespace

TEST(AnimatedSprite3D, ShowsOneCellOfTheStripWithItsOwnQuad) {
    struct Case {
        int frames, frame;
        float u0, u1;
    };
    // Cell f of n covers f / n to (f + 1) / n, so 14 of 16 gives 0.875 to 0.9375. Frames out of
    // range are held to the nearest end (-1 shows 0, 9 of 4 shows 3), and a count of 0 shows the
    // whole picture instead of dividing by zero.
    const Case cases[] = {
        {4, 0, 0, 0.25f}, {4, 1, 0.25f, 0.5f}, {4, 3, 0.75f, 1}, {4, -1, 0, 0.25f}, {4, 9, 0.75f, 1},
        {16, 14, 0.875f, 0.9375f}, {0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, frame " << c.frame);
        AnimatedSprite3D s(material(), 30, 20, c.frames);
        EXPECT_FLOAT_EQ(span(s).u1, c.frames > 0 ? 1.0f / c.frames : 1) << "frame 0 from the start";
        s.updateUVs(c.frame);
        EXPECT_FLOAT_EQ(span(s).u0, c.u0);
        EXPECT_FLOAT_EQ(span(s).u1, c.u1);
    }
    // Two sprites of one material show different frames at once.
    auto m = material();
    AnimatedSprite3D a(m, 30, 30, 4), b(m, 30, 30, 4);
    a.updateUVs(2);
    // Separate quads are what makes this work: with a shared one, moving a to frame 2 would move b
    // too.
    EXPECT_NE(a.quad, b.quad);
    EXPECT_FLOAT_EQ(span(b).u0, 0);
    // The quad stays one unit wide and high although the sprite is 30 x 30; the size is not in the
    // vertices.
    EXPECT_EQ(a.quad->positions, (std::vector<float>{-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0, -0.5f, -0.5f, 0}));
    EXPECT_EQ(a.quad->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(Particle, StepsAFrameEveryFifthUpdateAndHoldsTheLast) {
    Particle p(material(), 30, 4);
    EXPECT_EQ(p.width, 30);
    EXPECT_EQ(p.height, 30);
    std::vector<int> frameAt;
    // frameAt[i] is the frame after update i + 1, so index 4 is the fifth update. The frame is the
    // age divided by 5, held at 3.
    for (int i = 1; i <= 40; ++i) {
        p.update(0, 0);
        frameAt.push_back(p.frame());
    }
    EXPECT_EQ(frameAt[3], 0);
    EXPECT_EQ(frameAt[4], 1);  // 5th update
    EXPECT_EQ(frameAt[9], 2);  // 10th
    EXPECT_EQ(frameAt[14], 3); // 15th
    EXPECT_EQ(frameAt[39], 3) << "holds the last frame";
    EXPECT_FLOAT_EQ(span(p).u0, 0.75f);
    EXPECT_FALSE(p.isReadyToBeRemoved()) << "it stays in the pool";
    // Resetting must also put the texture range back, not just the age, or a reused puff would
    // still show its last cell.
    p.reset();
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.frame(), 0);
    EXPECT_FLOAT_EQ(span(p).u0, 0);
}

TEST(FlatExplosion, WaitsItsDelayThenPlaysAndLeavesTheSceneInsteadOfFrame14) {
    plat::scene::Scene scene;
    std::weak_ptr<FlatExplosion> weak;
    FlatExplosion* e = nullptr;
    {
        auto boom = std::make_shared<FlatExplosion>(material(), 80, 60, 3);
        scene.addChild(boom);
        weak = boom;
        // A plain pointer, because another shared one would keep the explosion alive after it
        // leaves the scene. It may be used only while weak has not expired.
        e = boom.get();
    } // the scene holds the only reference
    std::vector<float> u0;
    int updates = 0;
    // The limit of 100 ends the loop even if the explosion never goes away.
    while (!weak.expired() && updates < 100) {
        e->update(0, 0);
        ++updates;
        // update() may just have destroyed the object, so this has to be asked again before
        // reading it. With 16 cells in the strip, u0 x 16 is the frame number.
        if (!weak.expired()) u0.push_back(span(*e).u0 * 16);
    }
    EXPECT_TRUE(weak.expired()) << "disposed with the scene's reference";
    // Three updates of delay, 14 that show frames 0 to 13, and one that would reach frame 14 and
    // removes the explosion instead. The last leaves no entry, hence 17 values.
    EXPECT_EQ(updates, 3 + 14 + 1);
    ASSERT_EQ(u0.size(), 17u);
    EXPECT_EQ(u0[0], 0);
    EXPECT_EQ(u0[3], 0);
    EXPECT_EQ(u0[4], 1);
    EXPECT_EQ(u0[16], 13);
    EXPECT_TRUE(scene.root->children().empty());

    // Lives on the stack with no parent to leave, so the end shows only in the ready flag; the
    // object must survive the further updates.
    FlatExplosion loose(material(), 10, 10, 0); // in no scene and not shared
    for (int i = 0; i < 20; ++i) loose.update(0, 0);
    EXPECT_TRUE(loose.isReadyToBeRemoved());
}

class TireTrailTest : public ::testing::Test {
protected:
    TireTrail trail{material()};
    // The v values of the trail's corners, newest triangle last.
    std::vector<float> vs() const {
        std::vector<float> v;
        for (const auto& t : trail.triangles())
            for (const auto& c : t) v.push_back(c.v);
        return v;
    }
};

TEST_F(TireTrailTest, LaysAnEdgeAcrossTheMotionEveryTwentyUnitsWhileActive) {
    ASSERT_EQ(trail.triangles().size(), 2u) << "starts as the 1 x 1 plane";
    trail.onTireUpdate({20, 0, 0}, false); // idle
    EXPECT_EQ(trail.lastPos(), (Vec3{0, 0, 0}));
    // From the origin to (30, 40) is 50 in the x-y plane. This sets the point the next segment
    // starts from but adds no triangles.
    trail.onTireUpdate({30, 40, 5}, true); // 50 away: the first edge, nothing to join yet
    EXPECT_EQ(trail.lastPos(), (Vec3{30, 40, 5}));
    EXPECT_EQ(trail.triangles().size(), 2u);
    trail.onTireUpdate({45, 40, 5}, true); // not more than 20 away
    EXPECT_EQ(trail.lastPos(), (Vec3{30, 40, 5}));
    // 30 from the last edge at x = 30; the skipped call at 45 did not move that point.
    trail.onTireUpdate({60, 40, 5}, true);
    ASSERT_EQ(trail.triangles().size(), 4u);
    // The new edge: 16 units long, across the motion (+x), at the new point.
    const auto& newest = trail.triangles().back();
    const Vec3 a = newest[0].at, b = newest[2].at;
    EXPECT_NEAR(a.x, 60, 1e-9);
    EXPECT_NEAR(a.y, 48, 1e-9);
    EXPECT_NEAR(b.x, 60, 1e-9);
    EXPECT_NEAR(b.y, 32, 1e-9);
    EXPECT_EQ(a.z, 5);
    // It joins the previous edge, laid at (30, 40) across the motion from the origin.
    const auto& older = trail.triangles()[2];
    const double len = 50;
    // The motion (30, 40) / 50 turned by a quarter is (-0.8, 0.6). Times the half length of 8 that
    // gives (-6.4, 4.8), so the ends are (23.6, 44.8) and (36.4, 35.2).
    EXPECT_NEAR(older[0].at.x, 30 - 8 * 40 / len, 1e-9);
    EXPECT_NEAR(older[0].at.y, 40 + 8 * 30 / len, 1e-9);
    EXPECT_NEAR(older[1].at.x, 30 + 8 * 40 / len, 1e-9);
    EXPECT_NEAR(older[1].at.y, 40 - 8 * 30 / len, 1e-9);
    EXPECT_EQ(older[2].at, a);
    // Corner u's and fresh v's (aged once by this call).
    EXPECT_EQ(older[0].u, 0);
    EXPECT_EQ(older[1].u, 1);
    EXPECT_EQ(older[2].u, 0);
    // The two edges of a new segment differ by one ageing step, 0.03, so the picture runs on along
    // the ribbon.
    EXPECT_NEAR(older[0].v, 0.03, 1e-6);
    EXPECT_NEAR(older[2].v, 0.06, 1e-6);
    EXPECT_EQ(newest[2].u, 1);
    EXPECT_EQ(trail.geometry->triangleCount(), 4u);
}

TEST_F(TireTrailTest, KeepsTwentyTrianglesAndTheLastEdgeWhenTheBonusEnds) {
    double x = 0;
    // The first call lays an edge and the other 29 join on, which would make 58 triangles plus the
    // starting 2; the oldest are dropped to stay at the limit.
    for (int i = 0; i < 30; ++i) trail.onTireUpdate({x += 25, 0, 0}, true);
    EXPECT_EQ(trail.triangles().size(), TireTrail::MAX_TRIANGLES);
    EXPECT_EQ(trail.geometry->triangleCount(), TireTrail::MAX_TRIANGLES);
    // Bonus over after 5 units: one last edge however short, then nothing more.
    trail.onTireUpdate({x + 5, 0, 0}, false);
    EXPECT_EQ(trail.lastPos().x, x + 5);
    EXPECT_EQ(trail.triangles().size(), TireTrail::MAX_TRIANGLES);
    EXPECT_NEAR(trail.triangles().back()[2].at.x, x + 5, 1e-9);
    // The closing edge is laid once, on the change from active to idle, so a further idle call
    // ignores even a move of 95.
    trail.onTireUpdate({x + 100, 0, 0}, false);
    EXPECT_EQ(trail.lastPos().x, x + 5);
    // A standing car that gets bonus lays an edge once it has moved past 20.
    trail.onTireUpdate({x + 5, 0, 0}, true);
    EXPECT_EQ(trail.lastPos().x, x + 5);
}

TEST_F(TireTrailTest, TextureRowsAgeUntilTheyPassTheFadeLimit) {
    double x = 0;
    for (int i = 0; i < 2; ++i) trail.onTireUpdate({x += 25, 0, 0}, true);
    // Every corner's v grows by 0.03 a call while below 0.96 and then stays.
    std::vector<std::vector<float>> history;
    // 40 calls x 0.03 = 1.2, so even a corner starting at 0 passes 0.96 and the stop is seen as
    // well.
    for (int i = 0; i < 40; ++i) {
        history.push_back(vs());
        trail.onTireUpdate({x, 0, 0}, false);
    }
    history.push_back(vs());
    // New triangles go on the end and the list is far below its limit, so index k means the same
    // corner throughout.
    for (size_t k = 0; k < history[0].size(); ++k) {
        SCOPED_TRACE(k);
        for (size_t i = 1; i < history.size(); ++i) {
            const float before = history[i - 1][k], after = history[i][k];
            if (before < TireTrail::V_LIMIT) EXPECT_NEAR(after - before, 0.03, 1e-5);
            else EXPECT_EQ(after, before);
        }
        EXPECT_GE(history.back()[k], TireTrail::V_LIMIT);
        // The last step starts below 0.96 and adds 0.03, so an ageing corner stops under 0.99 and
        // never runs off the picture.
        EXPECT_LE(history.back()[k], 1.0f);
    }
    // The geometry shows the newest end at the picture's top row (v = 1 there).
    trail.onTireUpdate({x += 25, 0, 0}, true);
    trail.onTireUpdate({x += 25, 0, 0}, true);
    const auto& uv = trail.geometry->uvs;
    // The geometry flips v: the trail counts from the newest row down, while texture v = 1 is the
    // top of the picture. A fresh 0.06 becomes 0.94.
    EXPECT_NEAR(uv[uv.size() - 1], 1 - trail.triangles().back()[2].v, 1e-6);
    EXPECT_GT(uv[uv.size() - 1], 0.9f);
}

TEST_F(TireTrailTest, ClearKeepsTheNewestSegmentAndStopsTheRibbon) {
    double x = 0;
    for (int i = 0; i < 6; ++i) trail.onTireUpdate({x += 25, 0, 0}, true);
    ASSERT_GT(trail.triangles().size(), 2u);
    // A copy, since clear() changes the list a reference would point into.
    const auto newest = trail.triangles().back();
    trail.clear();
    ASSERT_EQ(trail.triangles().size(), 2u);
    EXPECT_EQ(trail.triangles().back()[2].at, newest[2].at);
    // Without the clear this change to idle would lay a closing edge 3 units on, joining the
    // ribbon across a reset.
    trail.onTireUpdate({x + 3, 0, 0}, false);
    EXPECT_EQ(trail.lastPos().x, x) << "after a clear the end of the bonus lays nothing";
    trail.update(0, 0);
    trail.update(0, 0);
    // Two calls of update() count as two; the onTireUpdate() call before them does not count.
    EXPECT_EQ(trail.updatesSinceEdge(), 2);
}

TEST(SnowParticle, FallsAndComesBackInFrontOfTheCameraOnlyOnceOlderThan15) {
    ChaseCamera cam;
    auto target = std::make_shared<plat::scene::Node>();
    target->position = {1000, 300, 0};
    cam.setCamTarget(target);
    // After 40 steps the camera still moves by about 1.56 in x, so the 25 x velocity term below
    // shifts the range by about 39 units and cannot go unnoticed.
    for (int i = 0; i < 40; ++i) cam.update(); // still moving, so its velocity is not zero
    const auto c = cam.position();
    const auto v = cam.get2dVelocity();
    FxRandom random(7);
    for (int n = 0; n < 50; ++n) {
        SnowParticle flake(material(), 16, &cam, random);
        EXPECT_GE(flake.age(), 0);
        EXPECT_LT(flake.age(), 30);
        EXPECT_EQ(flake.width, 16);
        // Out of range from the start (at the origin, far left of the camera).
        while (flake.age() + 1 <= 15) {
            const Vec3 p = flake.position;
            flake.update(0, 0);
            EXPECT_EQ(flake.position, (Vec3{p.x - 2, p.y - 6, p.z + 2})) << "young: keeps falling";
        }
        flake.update(0, 0);
        EXPECT_LT(flake.age(), 7);
        // A returning flake is placed around the camera, moved on by 25 steps of the camera's
        // velocity, and then falls once in the same update. That fall is the -2, -6 and +2 in
        // these bounds.
        EXPECT_GE(flake.position.x, c.x - 50 + v.x * 25 - 2);
        EXPECT_LT(flake.position.x, c.x + 250 + v.x * 25 - 2);
        EXPECT_GE(flake.position.y, c.y + 50 + v.y * 25 - 6);
        EXPECT_LT(flake.position.y, c.y + 100 + v.y * 25 - 6);
        EXPECT_GE(flake.position.z, c.z + 50 + 2);
        EXPECT_LT(flake.position.z, c.z + 400 + 2);
    }
}

TEST(FXManager, MakesTheEffectsOfTheCourseEnvironment) {
    struct Case {
        const char* environment;
        const char* sheet;
        size_t particles;
        double size;
        size_t flakes;
    };
    const Case cases[] = {
        {"arctic", "snow_sheet", 40, 40, 32},
        {"desert", "dust_sheet", 30, 30, 0},
        {"tropical", "dust_sheet", 30, 30, 0},
        {"", "dust_sheet", 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        GraphicsComponents holder;
        holder.setScene(std::make_shared<plat::scene::Scene>());
        ChaseCamera cam;
        holder.camera = &cam;
        FXManager fx(&holder, c.environment);
        fx.makeParticles();
        // A second call must not double the pool; the count of scene children below would show it.
        fx.makeParticles(); // once only
        ASSERT_EQ(fx.particles().size(), c.particles);
        EXPECT_EQ(fx.particles()[0]->width, c.size);
        EXPECT_EQ(fx.particles()[0]->numFrames(), 4);
        EXPECT_EQ(fx.particleMaterial()->textureName, c.sheet);
        EXPECT_TRUE(fx.particleMaterial()->alphaBlending);
        EXPECT_EQ(fx.effects().size(), c.flakes);
        // Puffs and flakes only: a trail joins the scene on its first use, so none is counted yet.
        EXPECT_EQ(holder.getScene()->root->children().size(), c.particles + c.flakes);
        if (c.flakes) {
            EXPECT_EQ(fx.snowMaterial()->textureName, "snow_particle");
        }
        EXPECT_EQ(fx.trailMaterial()->textureName, "powerup_trail");
        EXPECT_TRUE(fx.trailMaterial()->bothSides);
        EXPECT_EQ(fx.explosionMaterial()->textureName, "jxr_explosion_all");
        for (const auto& p : fx.particles()) {
            EXPECT_EQ(p->position, (Vec3{FXManager::PARKED_X, 0, 0}));
            EXPECT_TRUE(p->visible);
        }

        // Ticks of snow move the flakes; nothing leaves the list.
        for (int i = 0; i < 100; ++i) fx.update(0, 0);
        // 100 updates take flakes past age 15, so this also shows that they are placed anew and
        // not removed.
        EXPECT_EQ(fx.effects().size(), c.flakes);
    }
}

TEST(FXManager, DustRequestsPlaceNothing) {
    GraphicsComponents holder;
    holder.setScene(std::make_shared<plat::scene::Scene>());
    FXManager fx(&holder, "desert");
    fx.makeParticles();
    for (int f = 0; f < 100; ++f) {
        for (double z : {-18.0, 18.0}) fx.spawnDustParticleAt({double(f), 0, z});
        fx.update(0, 0);
    }
    // 100 rounds with two requests each. They are only counted; the checks below show that no puff
    // is moved or restarted by them.
    EXPECT_EQ(fx.dustRequests(), 200);
    // The pool ages together where it was made, every puff on its last frame.
    for (const auto& p : fx.particles()) {
        EXPECT_EQ(p->position, (Vec3{FXManager::PARKED_X, 0, 0}));
        // A request that restarted a puff would leave it younger than 100.
        EXPECT_EQ(p->age(), 100);
        EXPECT_EQ(p->frame(), 3);
    }
    EXPECT_EQ(holder.getScene()->root->children().size(), 30u);
}

TEST(FXManager, ExplosionIsTheSoundOnly) {
    SoundLog sounds;
    GraphicsComponents holder;
    holder.setScene(std::make_shared<plat::scene::Scene>());
    FXManager fx(&holder, "city");
    fx.makeParticles();
    // Counted after makeParticles(), so the pool is already in the number and only a node added by
    // the explosion could change it.
    const size_t nodes = holder.getScene()->root->countNodes();
    fx.spawnExplosion({10, 20, 30});
    EXPECT_EQ(sounds.explosions, 1);
    EXPECT_EQ(holder.getScene()->root->countNodes(), nodes) << "nothing is drawn";
}

TEST(FXManager, OneTrailPerIdMadeOnFirstUseAndClearedWithTheRest) {
    GraphicsComponents holder;
    holder.setScene(std::make_shared<plat::scene::Scene>());
    FXManager fx(&holder, "desert");
    fx.makeParticles();
    EXPECT_EQ(fx.trail(5), nullptr);
    double x = 0;
    // The first call lays an edge and the next nine add two triangles each: 18 and the starting 2
    // just reach the limit of 20.
    for (int i = 0; i < 10; ++i) fx.onVehicleTrailUpdate(5, {x += 30, 0, 0}, true, i);
    TireTrail* t = fx.trail(5);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->castsShadows);
    EXPECT_EQ(t->material, fx.trailMaterial());
    EXPECT_EQ(t->parent(), holder.getScene()->root.get());
    EXPECT_EQ(t->triangles().size(), TireTrail::MAX_TRIANGLES);
    // Even an idle update makes the trail for a new id.
    fx.onVehicleTrailUpdate(6, {0, 0, 0}, false, 0);
    EXPECT_NE(fx.trail(6), t);
    fx.update(0, 0);
    // The manager's update() passes on to its trails, which is what moves this counter from 0 to
    // 1.
    EXPECT_EQ(t->updatesSinceEdge(), 1);
    fx.clearTrails();
    EXPECT_EQ(t->triangles().size(), 2u);
    EXPECT_FALSE(fx.trailActive());
}
