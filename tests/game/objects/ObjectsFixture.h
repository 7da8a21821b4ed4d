#pragma once
#include <functional>
#include <string>

#include "WorldFixture.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/vehicle/Vehicle.h"

// Runs of small courses on flat ground (top at y = 0) with the objects under test near the
// start checkpoint at x = 0.
class ObjectsTest : public WorldTest {
protected:
    static inline const std::string FLAT = course::flat(-1000, 6000);

    // An object-list entry with all three rotations and sizes.
    static std::string entry(const std::string& name, plat::scene::Vec3 pos, plat::scene::Vec3 rot, plat::scene::Vec3 size) {
        auto t = [](const plat::scene::Vec3& v) {
            return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
        };
        return "<obj><name>" + name + "</name><pos>" + t(pos) + "</pos><rot>" + t(rot) + "</rot><size>" + t(size) +
               "</size></obj>\n";
    }
    static std::string withStart(const std::string& body) {
        return course::objects(course::obj("checkp_1", 0, 40) + body + course::obj("goal_1", 100000, 0));
    }

    // A run that drives right from the start signal, built and started.
    void drive(const std::string& body, const std::string& environment = "desert", const std::string& inputs = "0 up on\n") {
        start(withStart(body), FLAT, inputs, 3000, "T01", environment);
        untilCreated();
        untilStarted();
    }
    void untilStarted() {
        while (!run->game().hasStarted() && run->frames() < 3000) run->frame();
        ASSERT_TRUE(run->game().hasStarted());
    }
    // Frames until pred holds; false when it never does within max frames.
    bool until(const std::function<bool()>& pred, int max = 600) {
        for (int i = 0; i < max && !pred(); ++i) run->frame();
        return pred();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) run->frame();
    }
    Level& level() { return *run->game().getLevel(); }
    Vehicle& vehicle() { return *level().getVehicle(); }

    template <class T>
    T* find(const std::string& name) {
        auto found = level().getLevelObjectByType(name);
        return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
    }
    int events(const std::string& type, const std::string& object = "") const {
        int n = 0;
        for (const auto& e : run->events()) n += e.type == type && (object.empty() || e.object == object) ? 1 : 0;
        return n;
    }
    // The body's place in world units.
    static plat::scene::Vec3 bodyPos(const LevelObject& o) {
        const b2Vec2 p = o.body->GetPosition();
        return Level::toWorld(p);
    }
    // Stops the car where it is: no key held from now on.
    void releaseKeys() { run->hud().up = run->hud().down = run->hud().left = run->hud().right = false; }
};
