#pragma once
#include "game/fx/AnimatedSprite3D.h"
#include "game/fx/IFX.h"

// A square puff of a picture strip: it moves on one frame every 5 updates and holds the last.
class Particle : public AnimatedSprite3D, public IFX {
public:
    static constexpr int MAX_AGE = 30;
    static constexpr int FRAME_UPDATES = 5;

    Particle(plat::scene::MaterialPtr material, double size, int numFrames);

    // Age 0, frame 0.
    void reset();
    void update(double dt, int tick) override;
    bool isReadyToBeRemoved() const override { return false; }

    int age() const { return _age; }
    int frame() const { return _frame; }

private:
    int _age = 0;
    int _maxAge = MAX_AGE;
    int _frame = 0;
};
