#pragma once
#include <memory>

#include "game/level/creation/LevelFactory.h"
#include "platform/scene/Mesh.h"
#include "util/misc/IUpdateable3.h"

// The factory of "tropical" courses: also lays out the scrolling water plane.
class LevelFactoryTropical : public LevelFactory, public IUpdateable3 {
public:
    LevelFactoryTropical(Game* game, Level* level) : LevelFactory(game, level) {}
    ~LevelFactoryTropical() override;

    void kill() override;
    // Scrolls the water's two normal maps; every frame, paused or not.
    void update(double dt, int tick) override;
    const std::shared_ptr<plat::scene::Mesh>& water() const { return _water; }
    // The water's normal-map offsets (map 0 or 1, axis 0 = x, 1 = y).
    double normalOffset(int map, int axis) const;

protected:
    void onMainComplete() override;

private:
    std::shared_ptr<plat::scene::Mesh> _water;
};
