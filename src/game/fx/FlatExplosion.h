#pragma once
#include "game/fx/AnimatedSprite3D.h"
#include "game/fx/IFX.h"

// A flat fire ball of a 16-frame strip that starts after a delay and takes itself out of the
// scene when it has played.
class FlatExplosion : public AnimatedSprite3D, public IFX {
public:
    static constexpr int FRAMES = 16;
    static constexpr int LAST_SHOWN = 14; // the update that would show it disposes instead

    FlatExplosion(plat::scene::MaterialPtr material, double width, double height, int delay);

    void update(double dt, int tick) override;
    bool isReadyToBeRemoved() const override { return _disposed; }
    int age() const { return _age; }

private:
    int _age;
    bool _disposed = false;
};
